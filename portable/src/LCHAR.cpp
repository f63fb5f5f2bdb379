// LCHAR: not yet written.
