// not yet written.
