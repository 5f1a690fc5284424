" DAXO source files
autocmd BufNewFile,BufRead *.dxo setfiletype daxo
