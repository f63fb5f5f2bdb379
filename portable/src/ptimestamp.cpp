// ptimestamp: not yet written.
