raw Content-Length: 10\r\n
stderr velkls: end of input inside a message header\n
status 1
