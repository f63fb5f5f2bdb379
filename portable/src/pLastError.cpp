// pLastError: not yet written.
