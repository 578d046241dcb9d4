# Pull diagnostics (textDocument/diagnostic) beside the published ones: the
# full report of the document's last compile under a result id, or
# "unchanged" when the client names that id and the document has not
# changed since. The publication comes first, as before every reply.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":{"capabilities":{"diagnosticProvider":{"interFileDependencies":false,"workspaceDiagnostics":false}}}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///p.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1 \"x\"\n1 \"y\"\nend message\nend\n"}}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///p.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":1,"diagnostics":[{"code":"MESSAGE_DUPLICATED"}]}}
<-- {"id":2,"result":{"kind":"full","resultId":"1","items":[{"code":"MESSAGE_DUPLICATED","source":"velkc","severity":1,"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":1}}}]}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///p.rc"},"previousResultId":"1"}}
<-- {"id":3,"result":{"kind":"unchanged","resultId":"1","items":"<absent>"}}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///p.rc","version":2},"contentChanges":[{"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":1}},"text":"2"}]}}
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///p.rc"},"previousResultId":"1"}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
<-- {"id":4,"result":{"kind":"full","resultId":"2","items":[]}}
--> {"jsonrpc":"2.0","id":5,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///none.rc"}}}
<-- {"id":5,"error":{"code":-32602}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
