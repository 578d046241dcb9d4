# The input ends 5 bytes into a 100-byte body: status 1, nothing hangs.
raw Content-Length: 100\r\n\r\n{"jso
stderr velkls: end of input inside a message body (5 of 100 bytes)\n
status 1
