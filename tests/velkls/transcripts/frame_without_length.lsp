# A header without Content-Length: one line on standard error, status 1.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":"<any>"}
raw Content-Type: application/vscode-jsonrpc\r\n\r\n{}
stderr velkls: message header without a valid Content-Length\n
status 1
