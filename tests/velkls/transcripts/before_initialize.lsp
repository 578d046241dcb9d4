# Before initialize a request gets -32002 and a notification is dropped.
--> {"jsonrpc":"2.0","id":1,"method":"shutdown"}
<-- {"id":1,"error":{"code":-32002}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///a.rc"}}}
<-- {"id":2,"error":{"code":-32002}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///a.rc","languageId":"velkrc","version":1,"text":"junk"}}}
--> {"jsonrpc":"2.0","id":3,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":3,"result":{"capabilities":"<any>"}}
# The document opened too early was never taken.
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///a.rc"}}}
<-- {"id":4,"error":{"code":-32602}}
--> {"jsonrpc":"2.0","id":5,"method":"shutdown"}
<-- {"id":5,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
