# A script of more than 1 MB: 20,000 comment lines of 52 bytes, then a
# section whose number 1 repeats on line 20,007 (0-based 20,006).
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///big.rc","languageId":"velkrc","version":1,"text":"begin\n/*\n@@repeat 20000 a comment line of fifty-two bytes, line feed included\n@@*/\nbegin message\noutput a.msg\n1 \"x\"\n1 \"y\"\nend message\nend\n"}}}
--> {"jsonrpc":"2.0","id":500,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///big.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"range":{"start":{"line":20006,"character":0},"end":{"line":20006,"character":1}},"code":"MESSAGE_DUPLICATED"}]}}
<-- {"id":500,"result":{"kind":"full"}}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///big.rc","version":2},"contentChanges":[{"range":{"start":{"line":20006,"character":0},"end":{"line":20006,"character":1}},"text":"2"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
