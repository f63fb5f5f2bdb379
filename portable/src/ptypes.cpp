// ptypes: not yet written.
