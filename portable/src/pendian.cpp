// pendian: not yet written.
