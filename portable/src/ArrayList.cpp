// ArrayList: not yet written.
