// Layer library anchor: keeps the files layer a valid library while it has no other source.
