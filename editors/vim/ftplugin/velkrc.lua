-- Neovim filetype plugin for velkrc resource scripts: starts velkls, the
-- velkrc language server, and attaches this buffer to it. All the scripts
-- of one folder share one server. Nothing happens when velkls is not on PATH.
-- Neovim 0.7 has vim.lsp.start_client but not yet vim.lsp.start.
if vim.fn.executable('velkls') ~= 1 then
  return
end

local bufnr = vim.api.nvim_get_current_buf()
local name = vim.api.nvim_buf_get_name(bufnr)
local root = name ~= '' and vim.fn.fnamemodify(name, ':p:h') or vim.fn.getcwd()

-- Client ids by folder, kept across buffers; a stopped client is replaced.
local clients = package.loaded['velkrc.velkls_clients'] or {}
package.loaded['velkrc.velkls_clients'] = clients

local id = clients[root]
local client = id and vim.lsp.get_client_by_id(id)
if not client or client.is_stopped() then
  id = vim.lsp.start_client({
    name = 'velkls',
    cmd = { 'velkls' },
    root_dir = root,
    workspace_folders = { { uri = vim.uri_from_fname(root), name = root } },
  })
  clients[root] = id
end
if id then
  vim.lsp.buf_attach_client(bufnr, id)
end
