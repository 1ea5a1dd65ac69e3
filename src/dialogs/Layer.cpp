// Layer library anchor: keeps the dialogs layer a valid library while it has no other source.
