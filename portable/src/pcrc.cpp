// pcrc: not yet written.
