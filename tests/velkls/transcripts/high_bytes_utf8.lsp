# Bytes above 127, counted in UTF-8: on 2 "é😀" 2 "x" the second 2 stands
# after 2 + 1 + 1 + 2 + 4 + 1 + 1 bytes, at character 11.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":{"capabilities":{"positionEncoding":"utf-8"}}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///h.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n2 \"\u00e9\ud83d\ude00\" 2 \"x\"\nend message\nend\n"}}}
--> {"jsonrpc":"2.0","id":500,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///h.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"range":{"start":{"line":3,"character":11},"end":{"line":3,"character":12}},"code":"MESSAGE_DUPLICATED"}]}}
<-- {"id":500,"result":{"kind":"full"}}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///h.rc","version":2},"contentChanges":[{"range":{"start":{"line":3,"character":11},"end":{"line":3,"character":12}},"text":"3"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
