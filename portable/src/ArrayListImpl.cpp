// ArrayListImpl: not yet written.
