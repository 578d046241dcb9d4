# Each error code, each reply carrying the request's id where it had one.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","id":2,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":2,"error":{"code":-32600}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/rename","params":{}}
<-- {"id":3,"error":{"code":-32601}}
--> {"jsonrpc":"2.0","id":"s4","method":"$/unknownRequest"}
<-- {"id":"s4","error":{"code":-32601}}
raw Content-Length: 9\r\n\r\n{"id":5,}
<-- {"id":null,"error":{"code":-32700}}
--> {"jsonrpc":"2.0","id":6}
<-- {"id":6,"error":{"code":-32600}}
--> {"jsonrpc":"2.0","id":7,"params":{}}
<-- {"id":7,"error":{"code":-32600}}
--> [1,2]
<-- {"id":null,"error":{"code":-32600}}
--> {"jsonrpc":"2.0","method":7}
<-- {"id":null,"error":{"code":-32600}}
--> {"jsonrpc":"2.0","id":8,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///none.rc"},"position":{"line":0,"character":0}}}
<-- {"id":8,"error":{"code":-32602}}
--> {"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":{"position":{"line":0,"character":0}}}
<-- {"id":9,"error":{"code":-32602}}
# Notifications are never answered: cancel (of a request that no longer
# waits), trace, unknown, and a reply to us.
--> {"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":99}}
--> {"jsonrpc":"2.0","method":"$/setTrace","params":{"value":"off"}}
--> {"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{}}}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///never-opened.rc","version":2},"contentChanges":[{"text":"x"}]}}
--> {"jsonrpc":"2.0","id":99,"result":{"applied":true}}
--> {"jsonrpc":"2.0","id":10,"method":"shutdown"}
<-- {"id":10,"result":null}
# After shutdown only exit is served.
--> {"jsonrpc":"2.0","id":11,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///a.rc"}}}
<-- {"id":11,"error":{"code":-32600}}
--> {"jsonrpc":"2.0","method":"exit"}
