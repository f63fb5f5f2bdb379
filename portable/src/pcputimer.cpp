// pcputimer: not yet written.
