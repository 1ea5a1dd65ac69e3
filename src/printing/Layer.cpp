// Layer library anchor: keeps the printing layer a valid library while it has no other source.
