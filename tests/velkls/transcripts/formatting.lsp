# Formatting a whole document: one edit for each stretch of lines that
# changes, each replacing whole lines; the lines in between are not touched.
# Formatted once more, the document needs no edit.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":{"capabilities":{"documentFormattingProvider":true,"documentRangeFormattingProvider":true}}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///f.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n  1 \"a\"\n2   \"b\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/formatting","params":{"textDocument":{"uri":"file:///f.rc"},"options":{"tabSize":2,"insertSpaces":true}}}
<-- {"id":2,"result":[{"range":{"start":{"line":2,"character":0},"end":{"line":3,"character":0}},"newText":"  output a.msg\n"},{"range":{"start":{"line":4,"character":0},"end":{"line":5,"character":0}},"newText":"  2 \"b\"\n"}]}
# The editor applies the edits, the last first.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///f.rc","version":2},"contentChanges":[{"range":{"start":{"line":4,"character":0},"end":{"line":5,"character":0}},"text":"  2 \"b\"\n"},{"range":{"start":{"line":2,"character":0},"end":{"line":3,"character":0}},"text":"  output a.msg\n"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/formatting","params":{"textDocument":{"uri":"file:///f.rc"},"options":{"tabSize":2,"insertSpaces":true}}}
<-- {"id":3,"result":[]}
# A script with an error gets no edits: it is left as it is.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///e.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1 \"a\"\n1 \"b\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"MESSAGE_DUPLICATED"}]}}
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/formatting","params":{"textDocument":{"uri":"file:///e.rc"},"options":{"tabSize":2,"insertSpaces":true}}}
<-- {"id":4,"result":[]}
--> {"jsonrpc":"2.0","id":5,"method":"textDocument/formatting","params":{"textDocument":{"uri":"file:///none.rc"},"options":{"tabSize":2,"insertSpaces":true}}}
<-- {"id":5,"error":{"code":-32602}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
