# A client that offers no encoding, or only others, gets UTF-16.
--> {"jsonrpc":"2.0","id":"a","method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-32"]}}}}
<-- {"id":"a","result":{"capabilities":{"positionEncoding":"utf-16"},"offsetEncoding":"<absent>"}}
# params that are neither object nor array make no request; null is none at all.
--> {"jsonrpc":"2.0","id":2,"method":"shutdown","params":"now"}
<-- {"id":2,"error":{"code":-32600}}
--> {"jsonrpc":"2.0","id":3,"method":"shutdown","params":null}
<-- {"id":3,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
