# A Content-Length that is no number is no valid Content-Length.
raw Content-Length: twelve\r\n\r\n{}
stderr velkls: message header without a valid Content-Length\n
status 1
