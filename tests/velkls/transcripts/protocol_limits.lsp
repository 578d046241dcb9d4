# The protocol's limits. A body of exactly 64 MiB (67,108,864 bytes) is read
# and answered (one byte more is read past and refused: oversized_message.lsp).
# A message nested 64 levels deep (the message object and 63 arrays inside
# it) is served; one level deeper is an invalid request.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","id":2,"method":"velkls/none","params":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}
<-- {"id":2,"error":{"code":-32601}}
--> {"jsonrpc":"2.0","id":3,"method":"velkls/none","params":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}
<-- {"id":3,"error":{"code":-32600,"message":"the message nests deeper than 64 levels"}}
--> {"jsonrpc":"2.0","id":4,"method":"velkls/none","params":{"p":"@@repeat 67108799 a@@"}}
<-- {"id":4,"error":{"code":-32601}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
