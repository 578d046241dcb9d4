# Code actions honour context.only: a kind names itself and the kinds below
# it, so "quickfix" lets the quick fixes through and "refactor" does not.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///k.rc","languageId":"velkrc","version":1,"text":"begin\nbegn message\noutput a.msg\n1 \"x\"\nend message\nend\n"}}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///k.rc"},"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":4}},"context":{"diagnostics":[],"only":["refactor","source"]}}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///k.rc"},"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":4}},"context":{"diagnostics":[],"only":["refactor","quickfix"]}}}
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///k.rc"},"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":4}},"context":{"diagnostics":[]}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"MISSPELLED_KEYWORD"}]}}
<-- {"id":2,"result":[]}
<-- {"id":3,"result":[{"title":"Change 'begn' to 'begin'","kind":"quickfix","diagnostics":[{"code":"MISSPELLED_KEYWORD"}]}]}
<-- {"id":4,"result":[{"title":"Change 'begn' to 'begin'","kind":"quickfix"}]}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
