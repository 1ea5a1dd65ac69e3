// Layer library anchor: keeps the imaging layer a valid library while it has no other source.
