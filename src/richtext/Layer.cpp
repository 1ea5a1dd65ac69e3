// Layer library anchor: keeps the richtext layer a valid library while it has no other source.
