# Quick fixes, each applied as the editor would: the script it gives no
# longer has the report.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
# A section's begin misspelled one letter off.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///a.rc","languageId":"velkrc","version":1,"text":"begin\nbegn message\noutput a.msg\n1 \"x\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"MISSPELLED_KEYWORD","range":{"start":{"line":1,"character":0},"end":{"line":1,"character":4}}}]}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///a.rc"},"range":{"start":{"line":1,"character":2},"end":{"line":1,"character":2}},"context":{"diagnostics":[]}}}
<-- {"id":2,"result":[{"kind":"quickfix","diagnostics":[{"code":"MISSPELLED_KEYWORD"}],"edit":{"changes":{"file:///a.rc":[{"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":4}},"newText":"begin"}]}}}]}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///a.rc","version":2},"contentChanges":[{"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":4}},"text":"begin"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
# A section keyword two letters off: transposed letters count as one.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///b.rc","languageId":"velkrc","version":1,"text":"begin\nbegin mesasge\noutput a.msg\n1 \"x\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///b.rc"},"range":{"start":{"line":1,"character":6},"end":{"line":1,"character":13}},"context":{"diagnostics":[]}}}
<-- {"id":3,"result":[{"kind":"quickfix","diagnostics":[{"code":"MISSPELLED_KEYWORD"}],"edit":{"changes":{"file:///b.rc":[{"range":{"start":{"line":1,"character":6},"end":{"line":1,"character":13}},"newText":"message"}]}}}]}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///b.rc","version":2},"contentChanges":[{"range":{"start":{"line":1,"character":6},"end":{"line":1,"character":13}},"text":"message"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
# Two letters missing are still two letters off.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///c.rc","languageId":"velkrc","version":1,"text":"begin\nbgn message\noutput a.msg\n1 \"x\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"MISSPELLED_KEYWORD"}]}}
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///c.rc"},"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":3}},"context":{"diagnostics":[]}}}
<-- {"id":4,"result":[{"edit":{"changes":{"file:///c.rc":[{"newText":"begin"}]}}}]}
# Three letters off is no misspelling: no fix.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///c.rc","version":2},"contentChanges":[{"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":3}},"text":"xyzin"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[{"code":"EXPECTED_SYMBOL","range":{"start":{"line":1,"character":0},"end":{"line":1,"character":5}}}]}}
--> {"jsonrpc":"2.0","id":40,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///c.rc"},"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":5}},"context":{"diagnostics":[]}}}
<-- {"id":40,"result":[]}
# A duplicated number: the highest of the section is 3, so the next free is 4.
# The section reads on behind the duplicate: one report, gone with the fix.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///d.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1 \"Hello\"\n1 \"World\"\n3 \"Again\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"MESSAGE_DUPLICATED"}]}}
--> {"jsonrpc":"2.0","id":5,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///d.rc"},"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":9}},"context":{"diagnostics":[]}}}
<-- {"id":5,"result":[{"title":"Use the next free number, 4","kind":"quickfix","edit":{"changes":{"file:///d.rc":[{"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":1}},"newText":"4"}]}}}]}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///d.rc","version":2},"contentChanges":[{"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":1}},"text":"4"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
# A menu number used twice, by a line input after a main menu.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///m.rc","languageId":"velkrc","version":1,"text":"begin\nbegin menu\noutput a.mnu\nmainmenu \"File\" 5 begin\nmenuitem \"Open\" 1\nend\nlinein 5 prompt \"Name\" 8 20 default \"\" format \"X\"\nend menu\nend\n"}}}
# The section reads on behind it: one report.
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"MENU_DUPLICATED","range":{"start":{"line":6,"character":7},"end":{"line":6,"character":8}}}]}}
--> {"jsonrpc":"2.0","id":6,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///m.rc"},"range":{"start":{"line":6,"character":7},"end":{"line":6,"character":8}},"context":{"diagnostics":[]}}}
<-- {"id":6,"result":[{"edit":{"changes":{"file:///m.rc":[{"range":{"start":{"line":6,"character":7},"end":{"line":6,"character":8}},"newText":"6"}]}}}]}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///m.rc","version":2},"contentChanges":[{"range":{"start":{"line":6,"character":7},"end":{"line":6,"character":8}},"text":"6"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
# A string that runs into the end of its line, with CR LF line ends: closed
# before the CR.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///s.rc","languageId":"velkrc","version":1,"text":"begin\r\nbegin message\r\noutput a.msg\r\n1 \"Hello\r\n2 \"x\"\r\nend message\r\nend\r\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"STRING_NEWLINE","severity":2,"range":{"start":{"line":3,"character":2}}}]}}
--> {"jsonrpc":"2.0","id":7,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///s.rc"},"range":{"start":{"line":3,"character":4},"end":{"line":3,"character":4}},"context":{"diagnostics":[]}}}
<-- {"id":7,"result":[{"kind":"quickfix","edit":{"changes":{"file:///s.rc":[{"range":{"start":{"line":3,"character":8},"end":{"line":3,"character":8}},"newText":"\""}]}}}]}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///s.rc","version":2},"contentChanges":[{"range":{"start":{"line":3,"character":8},"end":{"line":3,"character":8}},"text":"\""}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
# No fault in the range: no action.
--> {"jsonrpc":"2.0","id":8,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///s.rc"},"range":{"start":{"line":0,"character":0},"end":{"line":6,"character":0}},"context":{"diagnostics":[]}}}
<-- {"id":8,"result":[]}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
