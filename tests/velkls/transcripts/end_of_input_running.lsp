# The input ends while the server runs: as exit without shutdown, status 1.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":"<any>"}
status 1
