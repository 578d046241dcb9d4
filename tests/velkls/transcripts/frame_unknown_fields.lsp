# Header fields other than Content-Length are skipped, before and after it.
# The body {"jsonrpc":"2.0","id":1,"method":"shutdown"} is 44 bytes.
raw Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 44\r\nX-Trace: on\r\n\r\n{"jsonrpc":"2.0","id":1,"method":"shutdown"}
<-- {"id":1,"error":{"code":-32002}}
status 1
