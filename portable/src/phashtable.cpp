// phashtable: not yet written.
