# No input at all.
status 1
