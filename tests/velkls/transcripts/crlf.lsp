# CR LF line ends: lines and characters as with LF alone; the CR is no character.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///c.rc","languageId":"velkrc","version":1,"text":"begin\r\nbegin message\r\noutput a.msg\r\n1 \"Hello\"\r\n1 \"World\"\r\nend message\r\nend\r\n"}}}
--> {"jsonrpc":"2.0","id":500,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///c.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":1}},"code":"MESSAGE_DUPLICATED"}]}}
<-- {"id":500,"result":{"kind":"full"}}
# Line 5 from its start to its end (before the CR LF) becomes 2 "World".
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///c.rc","version":2},"contentChanges":[{"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":99}},"text":"2 \"World\""}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
