// PStackSize: not yet written.
