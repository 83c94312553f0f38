// The Brazilian Portuguese table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Ajuda do velmora',
  'help.nav.aria': 'Sumário da ajuda',
  'help.nav.data': 'Dados e armazenamento',
  'help.nav.faq': 'Perguntas frequentes',
  'help.nav.features': 'Recursos',
  'help.nav.mcp': 'Servidor MCP',
  'help.nav.organize': 'Pesquisar e organizar',
  'help.nav.shortcuts': 'Atalhos de teclado',
  'help.nav.usage': 'Primeiros passos / Uso',
  'help.page.data': `<h1>Dados e armazenamento</h1>
<p class="lead">A biblioteca fica na pasta <code>velmora</code> dentro da sua pasta Imagens e é criada na primeira inicialização. A pasta Imagens é a que o seu ambiente de trabalho define (<code>XDG_PICTURES_DIR</code> em <code>user-dirs.dirs</code>) ou, na falta dela, <code>~/Pictures</code>; em um ambiente em português, a biblioteca costuma ficar em <code>~/Imagens/velmora</code>. Quando <code>$VELMORA_DATA_DIR</code> está definida, essa pasta é usada no lugar; só sem pasta pessoal (<code>$HOME</code> não definida) a biblioteca fica em <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Imagens/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   a imagem
      ab12…ef.json   o arquivo complementar
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">A pasta abaixo de <code>YYYY/MM/</code> tem como nome os dois primeiros caracteres do SHA-256 da imagem, e cada arquivo, o SHA-256 inteiro. Cada exportação ganha uma pasta própria, com o horário Unix como nome.</p>
<ul>
<li>As imagens ficam neste computador e nunca são enviadas pela rede; o único acesso à rede é a verificação de atualizações.</li>
<li>Quando o arquivo <code>db.sqlite</code> está danificado, ele é deixado de lado, criado de novo e reconstruído a partir das imagens e dos arquivos complementares.</li>
<li>A seção Dados das configurações abre a pasta no gerenciador de arquivos.</li>
<li>A exportação das configurações não inclui o PIN do bloqueio do aplicativo.</li>
<li>Um backup faz uma cópia consistente do banco de dados com VACUUM INTO e copia <code>data/</code> para a pasta que você escolher.</li>
<li>Uma restauração verifica o backup, reinicia o programa e substitui os dados antes de o banco de dados ser aberto.</li>
</ul>`,
  'help.page.faq': `<h1>Perguntas frequentes</h1>
<details open>
<summary>Pesquisas em japonês não encontram nada</summary>
<p>Instale os dados de idioma japonês do Tesseract (no Debian e no Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) e mantenha <code>ja-JP</code> entre os idiomas de OCR das configurações. Depois, refaça o OCR das capturas com falha e pendentes na seção Importação e manutenção das configurações.</p>
</details>
<details>
<summary>Fechar a janela não encerra o programa</summary>
<p>Por padrão, o velmora continua em execução na bandeja do sistema. Para sair, use Sair no menu da bandeja ou desative a opção de segundo plano nas configurações.</p>
</details>
<details>
<summary>Onde ficam minhas imagens? Elas são enviadas para algum lugar?</summary>
<p>Elas ficam armazenadas localmente na pasta <code>velmora</code> da sua pasta Imagens (normalmente <code>~/Imagens/velmora</code>) e nunca são enviadas. Se quiser sincronizá-las, você pode colocar a pasta de dados dentro de uma pasta sincronizada (Nextcloud, Dropbox, Syncthing) e apontar <code>$VELMORA_DATA_DIR</code> para ela.</p>
</details>
<details>
<summary>Em quais sistemas ele funciona?</summary>
<p>Em desktops Linux com uma sessão X11. A captura de tela não funciona em sessões Wayland. O reconhecimento de texto usa apenas os dados de idioma do Tesseract instalados no computador.</p>
</details>`,
  'help.page.features': `<h1>Recursos</h1>
<h2>Captura</h2>
<ul>
<li>Captura de região, da tela inteira e da janela em primeiro plano, e captura temporizada de 3 ou 5 segundos</li>
<li>Importação arrastando e soltando e a partir da área de transferência</li>
<li>Armazenamento em WebP sem perdas com eliminação de duplicatas por SHA-256: a mesma imagem nunca é armazenada duas vezes</li>
<li>Vários monitores; a seleção respeita a escala de cada monitor</li>
</ul>
<h2>OCR e pesquisa</h2>
<ul>
<li>OCR em segundo plano, sem precisar de internet (Tesseract); imagens pequenas são ampliadas para o dobro do tamanho antes do reconhecimento</li>
<li>Normalização NFKC e remoção dos espaços entre caracteres japoneses</li>
<li>Pesquisa de texto completo com SQLite FTS5 e o tokenizador de trigramas, uma pesquisa LIKE para termos com menos de três caracteres e destaque dos resultados</li>
<li>Filtros por aplicativo e por data</li>
<li>Os operadores <code>-exclude</code>, <code>app:</code> e <code>"frase exata"</code>; termos simples são combinados com E</li>
<li>Um atalho global de pesquisa, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span>, a menos que você o altere</li>
</ul>
<h2>Biblioteca e edição</h2>
<ul>
<li>Miniaturas rápidas, rolagem infinita, mais recentes ou mais antigas primeiro</li>
<li>Etiquetas, favoritos e ações em lote</li>
<li>Navegação pelo teclado com as setas, <span class="kbd">Enter</span> e <span class="kbd">Delete</span></li>
<li>Ações do visualizador: copiar, copiar texto, mostrar no gerenciador de arquivos, refazer o OCR, mascarar dados sensíveis, renomear, exportar</li>
<li>Editor de anotações com setas, retângulos, mosaico e texto</li>
</ul>
<h2>Segundo plano, configurações e dados</h2>
<ul>
<li>Fica na bandeja do sistema e pode iniciar junto com a sessão</li>
<li>Configurações de atalhos, idiomas de OCR, armazenamento e atualizações</li>
<li>Importação de pastas, estatísticas de OCR, nova tentativa de OCR e reconstrução a partir do disco</li>
<li>Uma breve introdução na primeira inicialização, exportação e importação das configurações em JSON, backup e restauração da biblioteca</li>
</ul>`,
  'help.page.mcp': `<h1>Servidor MCP</h1>
<p class="lead">O servidor MCP <code>velmora-mcp</code> permite que agentes de IA externos, como Claude e Codex, pesquisem e obtenham suas capturas de tela, além de fazer capturas, excluí-las e importá-las. Ele compartilha o banco de dados do aplicativo, <code>db.sqlite</code> na pasta da biblioteca (normalmente <code>~/Imagens/velmora/db.sqlite</code>).</p>
<h2>Ferramentas</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Pesquisa no texto do OCR, na janela, no aplicativo e na URL, com filtros por aplicativo e por data</td></tr>
<tr><td><code>get_capture_text</code></td><td>Texto do OCR e metadados de uma captura</td></tr>
<tr><td><code>hit_lines</code></td><td>Onde um termo pesquisado aparece na imagem, como retângulos</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Capturas recentes; nomes de aplicativos registrados</td></tr>
<tr><td><code>ocr_stats</code></td><td>Totais do OCR por estado</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Captura a tela ou importa uma pasta e depois faz o OCR e a indexação</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Refaz o OCR de uma captura, ou de todas as capturas com falha e pendentes</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Reconstrói o banco de dados a partir dos arquivos JSON complementares</td></tr>
<tr><td><code>delete_capture</code></td><td>Move uma captura para a lixeira</td></tr>
</table>
<h2>Configuração do cliente</h2>
<p>Codex, em <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Clientes que leem um arquivo JSON de servidores (por exemplo, o <code>.mcp.json</code> de um projeto):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">O programa é o <code>velmora-mcp</code>; informe o caminho completo dele, ou apenas <code>velmora-mcp</code> se ele estiver no seu PATH. O transporte é a entrada e a saída padrão, com JSON-RPC 2.0 delimitado por quebras de linha e a versão 2024-11-05 do MCP; o README traz os detalhes.</p>`,
  'help.page.organize': `<h1>Pesquisar e organizar</h1>
<h2>Operadores de pesquisa</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Deixa de fora os resultados que contêm o termo.</td></tr>
<tr><td><code>app:NomeDoApp</code></td><td>Mantém apenas um aplicativo. Coloque entre aspas um nome com espaços: <code>app:"meu app"</code>.</td></tr>
<tr><td><code>"frase exata"</code></td><td>Pesquisa as palavras como uma única frase.</td></tr>
</table>
<p>Termos sem operador são combinados com E, e os operadores podem ser combinados: <code>fatura -rascunho app:firefox</code>.</p>
<h2>Etiquetas, favoritos e ações em lote</h2>
<ul>
<li>Adicione e remova etiquetas e filtre a lista por etiqueta.</li>
<li>Ative ou desative a marca de favorito ★ e mostre apenas os favoritos.</li>
<li>Selecione várias capturas para favoritá-las, etiquetá-las ou excluí-las de uma vez.</li>
</ul>
<h2>Lixeira e retenção</h2>
<p>As capturas excluídas vão primeiro para a lixeira, onde podem ser restauradas ou excluídas definitivamente. A exclusão definitiva remove a imagem, o texto do OCR e as entradas no índice de pesquisa, as etiquetas, o arquivo complementar e a miniatura, e não pode ser desfeita.</p>
<p><code>trash_retention_days</code> exclui na inicialização os itens vencidos da lixeira; 0 desativa isso.</p>`,
  'help.page.shortcuts': `<h1>Atalhos de teclado</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Inicia uma captura de região (pode ser alterado).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Traz a janela principal para a frente e coloca o foco na caixa de pesquisa (padrão; pode ser alterado).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Navegam pela lista.</td></tr>
<tr><td><span class="kbd">Enter</span></td><td>Abre o visualizador.</td></tr>
<tr><td><span class="kbd">Delete</span></td><td>Move para a lixeira.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Cancela a seleção de região ou fecha o visualizador.</td></tr>
<tr><td>Arrastar</td><td>Seleciona uma região ou desenha anotações no editor.</td></tr>
</table>
<p class="dim">Altere os atalhos de captura na seção Captura das configurações. Os atalhos globais funcionam em sessões X11.</p>`,
  'help.page.start': `<h1>Primeiros passos / Uso</h1>
<p class="lead">O velmora é um acervo totalmente local das suas capturas de tela: tudo o que você captura pode ser encontrado de novo. As imagens nunca saem deste computador, e o reconhecimento de texto (OCR) funciona sem internet, então o texto de cada captura passa a ser pesquisável.</p>
<h2>1. Capturar</h2>
<ul>
<li><b>Região</b>: pressione <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> ou o botão <b>Capturar região</b> e arraste sobre a área.</li>
<li><b>Tela inteira</b>: todo o monitor principal.</li>
<li><b>Janela</b>: a janela em primeiro plano.</li>
<li><b>Temporizada</b>: uma captura da tela inteira após uma contagem regressiva de 3 ou 5 segundos.</li>
<li><b>Importar</b>: solte arquivos de imagem ou pastas na janela principal, ou importe a imagem da área de transferência.</li>
</ul>
<p>Cada captura é armazenada neste computador e copiada na hora para a área de transferência.</p>
<h2>2. Encontrar</h2>
<p>A caixa de pesquisa procura no texto do OCR, no título da janela, no nome do aplicativo e na URL; o visualizador destaca os trechos correspondentes. Filtre a lista com os chips de aplicativo e o intervalo de datas, e use os operadores <code>-exclude</code>, <code>app:NomeDoApp</code> e <code>"frase exata"</code>.</p>
<h2>3. Visualizador</h2>
<p>Clique em uma miniatura para abri-la. No visualizador, você pode copiar a imagem, copiar o texto do OCR, mostrar o arquivo no gerenciador de arquivos, refazer o OCR, editá-la ou movê-la para a lixeira.</p>
<div class="tip"><b>OCR em japonês</b>: o texto é reconhecido pelo Tesseract com os dados de idioma instalados neste computador. Quando o texto em japonês não for reconhecido, verifique os idiomas de OCR nas configurações e instale os dados de idioma japonês (o pacote <code>tesseract-ocr-jpn</code>; para inglês, <code>tesseract-ocr-eng</code>) e depois refaça o OCR das capturas com falha e pendentes na seção Importação e manutenção das configurações.</div>`,
  'help.title': 'Ajuda do velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Desativar bloqueio do aplicativo',
  'settings.appLock.currentState': 'Estado atual:',
  'settings.appLock.heading': 'Bloqueio do aplicativo',
  'settings.appLock.set': 'Definir PIN',
  'settings.backedUp': 'Backup criado: {path}',
  'settings.backedUpNotOpened': 'Backup criado: {path}; não foi possível abrir a pasta: {error}',
  'settings.backup.export': 'Exportar',
  'settings.backup.heading': 'Backup',
  'settings.backup.insideLibrary': 'Escolha um destino para o backup fora da biblioteca.',
  'settings.backup.import': 'Importar',
  'settings.backup.library': 'Fazer backup',
  'settings.backup.libraryHint':
    'Copia o banco de dados e todas as imagens para uma pasta que você escolher. A restauração substitui a biblioteca atual e reinicia o aplicativo.',
  'settings.backup.libraryLabel': 'Biblioteca',
  'settings.backup.restore': 'Restaurar',
  'settings.backup.settingsHint':
    'Salva estas configurações em um arquivo JSON ou as carrega de um. O PIN do bloqueio do aplicativo não é incluído.',
  'settings.backup.settingsLabel': 'Arquivo de configurações',
  'settings.capture.heading': 'Captura',
  'settings.data.folder': 'Pasta de dados',
  'settings.data.folderHint':
    'As imagens e o banco de dados ficam na pasta velmora da sua pasta Imagens, normalmente ~/Imagens/velmora (ou em $VELMORA_DATA_DIR, se estiver definida).',
  'settings.data.heading': 'Dados',
  'settings.data.openFolder': 'Abrir pasta',
  'settings.documentTitle': 'Configurações do velmora',
  'settings.exported': 'Exportado: {path}',
  'settings.hotkey.hint':
    'Exemplos: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Um modificador mais uma tecla; F1–F24 e Print também funcionam sozinhas.',
  'settings.hotkey.label': 'Atalho de captura de região',
  'settings.import.done':
    'Concluído: {imported} adicionados / {skipped} duplicados / {failed} com falha ({total_files} no total)',
  'settings.import.enterPath': 'Digite o caminho de uma pasta',
  'settings.import.placeholder': '/home/usuario/Imagens/Capturas de tela',
  'settings.import.progress': 'Importando: {done} / {total}',
  'settings.import.queued': { one: 'Importando {n} item', other: 'Importando {n} itens' },
  'settings.import.run': 'Importar',
  'settings.import.startFailed': 'Não foi possível iniciar a importação: {error}',
  'settings.imported': 'Configurações importadas',
  'settings.language.heading': 'Idioma',
  'settings.language.hint':
    'Muda o idioma de todas as janelas de uma vez; “Salvar e aplicar” o mantém para a próxima inicialização.',
  'settings.language.label': 'Idioma da interface',
  'settings.lock.currentPin': 'Digite seu PIN atual',
  'settings.lock.disabled': 'Bloqueio do aplicativo desativado',
  'settings.lock.pinSet': 'PIN definido',
  'settings.maintenance.description':
    'Importe uma pasta de imagens, acompanhe o reconhecimento de texto e repare a biblioteca.',
  'settings.maintenance.heading': 'Importação e manutenção',
  'settings.ocr.hint': 'Separados por vírgula, com o primeiro idioma como preferido. Exemplo: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Idiomas de reconhecimento',
  'settings.privacy.excludedApps': 'Aplicativos ignorados (um nome de aplicativo por linha)',
  'settings.privacy.excludedAppsHint':
    'Nada é salvo enquanto um desses aplicativos estiver em primeiro plano. Os nomes são comparados sem diferenciar maiúsculas de minúsculas.',
  'settings.privacy.heading': 'Privacidade',
  'settings.reindex.done': {
    one: '{n} item reconstruído a partir do disco',
    other: '{n} itens reconstruídos a partir do disco',
  },
  'settings.reindex.failed': 'Não foi possível reconstruir a partir do disco: {error}',
  'settings.reindex.run': 'Reconstruir a partir do disco',
  'settings.reocr.failed': 'Não foi possível iniciar o OCR: {error}',
  'settings.reocr.queued': { one: 'Refazendo o OCR de {n} item', other: 'Refazendo o OCR de {n} itens' },
  'settings.reocr.run': 'Refazer o OCR das capturas com falha e pendentes',
  'settings.resident.autostart': 'Iniciar com a sessão',
  'settings.resident.autostartHint': 'Inicia o velmora em segundo plano quando você entra na sessão.',
  'settings.resident.closeToTray': 'Continuar na bandeja do sistema ao fechar',
  'settings.resident.closeToTrayHint':
    'Ao fechar a janela, o velmora continua em execução na bandeja do sistema. Use Sair no menu da bandeja para encerrá-lo por completo.',
  'settings.resident.heading': 'Segundo plano',
  'settings.restore.confirm': 'Substituir a biblioteca atual por este backup? O aplicativo será reiniciado.',
  'settings.restore.confirmNamed': 'Substituir a biblioteca atual pelo backup em {path}? O aplicativo será reiniciado.',
  'settings.restore.insideLibrary': 'Escolha um backup fora da biblioteca para restaurar.',
  'settings.restore.notABackup': 'Esta não é uma pasta de backup válida (são necessários db.sqlite e data/).',
  'settings.restore.restoring': 'Restaurando a biblioteca de {path}… O aplicativo reinicia ao terminar.',
  'settings.save': 'Salvar e aplicar',
  'settings.hotkey.refusedUnparsable': 'Não salvo: “{hotkey}” não é um atalho. As outras configurações foram salvas.',
  'settings.hotkey.refusedUnavailable':
    'Não salvo: não foi possível registrar “{hotkey}”; talvez outro programa o use. As outras configurações foram salvas.',
  'settings.hotkey.inactive': 'Não foi possível registrar “{stored}” ao iniciar; {active} está ativo no lugar.',
  'settings.hotkey.noneActive': 'Não foi possível registrar “{stored}” ao iniciar; este atalho não funciona agora.',
  'settings.ocr.missing': 'Não há dados de reconhecimento instalados para {langs}; esses idiomas não são lidos.',
  'settings.savedExcept': 'Salvo, exceto o que está indicado acima.',
  'settings.import.failedTitle': 'Não importados:',
  'settings.saved': 'Salvo',
  'settings.savedPurged': {
    one: 'Salvo ({n} item excluído automaticamente)',
    other: 'Salvo ({n} itens excluídos automaticamente)',
  },
  'settings.searchHotkey.hint':
    'Abre a janela principal e coloca o foco na pesquisa. Exemplo: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Atalho de pesquisa',
  'settings.stats.done': 'Concluídas',
  'settings.stats.failed': 'Não foi possível obter as estatísticas: {error}',
  'settings.stats.failedLabel': 'Com falha',
  'settings.stats.failureRate': 'Taxa de falhas',
  'settings.stats.pending': 'Pendentes',
  'settings.stats.refresh': 'Atualizar estatísticas',
  'settings.stats.total': 'Total',
  'settings.status.checking': 'Verificando…',
  'settings.theme.dark': 'Escuro',
  'settings.theme.heading': 'Aparência',
  'settings.theme.hint': 'Aplica-se a todas as janelas imediatamente.',
  'settings.theme.label': 'Tema',
  'settings.theme.light': 'Claro',
  'settings.title': 'Configurações',
  'settings.trashRetention.hint':
    'As capturas que ficarem na lixeira por mais tempo que isso são excluídas definitivamente na inicialização.',
  'settings.trashRetention.label': 'Esvaziar a lixeira automaticamente após (dias); 0 desativa',
  'settings.update.check': 'Verificar atualizações',
  'settings.update.checking': 'Verificando…',
  'settings.update.downloading': 'Baixando a versão {version}…',
  'settings.update.failed': 'Falha ao verificar atualizações: {error}',
  'settings.update.heading': 'Atualização',
  'settings.update.hint':
    'Uma atualização só é instalada se a assinatura dela for válida; depois, o aplicativo reinicia.',
  'settings.update.latest': 'Você está com a versão mais recente',
  'settings.update.restarting': 'Atualização aplicada. Reiniciando…',
  'settings.update.version': 'Versão',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'As setas movem, Shift+setas redimensionam, Enter captura',
  'overlay.instructions': 'Arraste para selecionar uma região · Esc para cancelar',
  'overlay.windowName': 'velmora — Selecionar uma área',
  // ---- /overlay

  // ---- common
  'common.clear': 'Limpar',
  'common.close': 'Fechar',
  'common.copy': 'Copiar',
  'common.delete': 'Excluir',
  'common.disabled': 'Desativado',
  'common.enabled': 'Ativado',
  'common.help': 'Ajuda',
  'common.loadFailed': 'Falha ao carregar: {error}',
  'common.save': 'Salvar',
  'common.text': 'Texto',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': 'Falha em “{action}”: {error}',
  'annotate.color': 'Cor',
  'annotate.colorAria': 'Cor da anotação',
  'annotate.confirmDiscard': 'Descartar o desenho não salvo e ir para a busca?',
  'annotate.copied': 'Copiado para a área de transferência',
  'annotate.dialog': 'Editor de anotações',
  'annotate.error.createPng': 'Não foi possível criar o PNG',
  'annotate.error.loadImage': 'Não foi possível carregar a imagem',
  'annotate.loadFailed': 'Falha ao carregar: {error}',
  'annotate.loading': 'Carregando a imagem…',
  'annotate.promptText': 'Texto a adicionar',
  'annotate.tool.arrow': 'Seta',
  'annotate.tool.mosaic': 'Mosaico',
  'annotate.tool.rect': 'Retângulo',
  'annotate.tool.text': 'Texto',
  'annotate.undo': 'Desfazer',
  'annotate.added': 'Adicionado: {shape}',
  'annotate.canvas': 'Imagem para desenhar',
  'annotate.dropped': 'Forma descartada',
  'annotate.keyed.arrow': 'De {x0}, {y0} até {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} em {x}, {y}',
  'annotate.keyed.point': 'Texto em {x}, {y}',
  'annotate.keys': 'As setas posicionam e movem uma forma, Shift+setas movem a ponta, Enter a adiciona, Esc a descarta',
  'annotate.nothingToUndo': 'Nada para desfazer',
  'annotate.removed': 'Removido: {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Digite seu PIN para desbloquear.',
  'lock.title': 'O velmora está bloqueado',
  'lock.unlock': 'Desbloquear',
  'lock.wait': 'Muitos PINs incorretos. Tente novamente em {n} s.',
  'lock.wrongPin': 'PIN incorreto',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Limpar seleção',
  'bulk.confirmDelete': { one: 'Excluir {n} item?', other: 'Excluir {n} itens?' },
  'bulk.exportPdf': 'Exportar (PDF)',
  'bulk.exportPng': 'Exportar (PNG)',
  'bulk.exportText': 'Exportar (texto)',
  'bulk.favorite': 'Favoritar',
  'bulk.none': 'Selecionados: 0',
  'bulk.select': 'Selecionar',
  'bulk.selected': 'Selecionados: {n}',
  'bulk.tag': 'Adicionar etiqueta',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Esvaziar a lixeira? Esta ação não pode ser desfeita.',
  'trash.confirmPurge': 'Excluir esta imagem definitivamente? Esta ação não pode ser desfeita.',
  'trash.empty': 'Esvaziar lixeira',
  'trash.purge': 'Excluir definitivamente',
  'trash.restore': 'Restaurar',
  'trash.title': 'Lixeira',
  'trash.withCount': 'Lixeira ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Excluir esta imagem?',
  'capture.ocrFailed': 'Falha no OCR',
  'capture.ocrPending': 'OCR pendente',
  'capture.untitled': '(Sem título)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Imagem anotada salva',
  'toast.captureCountdown': { one: 'Capturando em {n} segundo…', other: 'Capturando em {n} segundos…' },
  'toast.captureFailed': 'Falha na captura: {error}',
  'toast.copied': 'Copiado para a área de transferência',
  'toast.copyFailed': 'Falha ao copiar: {error}',
  'toast.delayedCaptureFailed': 'Falha na captura temporizada: {error}',
  'toast.deleteFailed': 'Falha ao excluir: {error}',
  'toast.deleted': 'Movido para a lixeira',
  'toast.exportFailed': 'Falha na exportação: {error}',
  'toast.exportNoText': 'Falha na exportação: nenhuma destas capturas tem texto reconhecido ainda.',
  'toast.exportedNotOpened': 'Exportado para {path}; não foi possível abrir a pasta: {error}',
  'toast.captureExcluded': 'Não capturado: este aplicativo está excluído nas configurações.',
  'toast.importFailedFiles': 'Não importados: {files}',
  'toast.exported': 'Exportado: {path}',
  'toast.favoriteFailed': 'Não foi possível atualizar o favorito: {error}',
  'toast.importFailed': 'Falha na importação: {error}',
  'toast.imported': 'Importados {done} de {total}',
  'toast.importing': { one: 'Importando {n} item', other: 'Importando {n} itens' },
  'toast.masked': 'Cópia mascarada salva',
  'toast.ocrCopied': 'Texto do OCR copiado',
  'toast.purgeFailed': 'Falha na exclusão definitiva: {error}',
  'toast.purged': 'Excluído definitivamente',
  'toast.purgedCount': { one: '{n} item excluído definitivamente', other: '{n} itens excluídos definitivamente' },
  'toast.renameFailed': 'Falha ao renomear: {error}',
  'toast.renamed': 'Renomeado',
  'toast.reocrFailed': 'Falha no OCR: {error}',
  'toast.reocrStarted': 'OCR iniciado novamente',
  'toast.restored': 'Restaurado',
  'toast.restoring': 'Restaurando a biblioteca…',
  'toast.restoringCount': 'Restaurando a biblioteca… {done}/{total}',
  'toast.rebuilding': 'Reconstruindo a biblioteca a partir dos arquivos…',
  'toast.rebuildingCount': 'Reconstruindo a biblioteca a partir dos arquivos… {done}/{total}',
  'toast.indexing': 'Preparando a pesquisa…',
  'toast.indexingCount': 'Preparando a pesquisa… {done}/{total}',
  'toast.revealFailed': 'Não foi possível mostrar o arquivo: {error}',
  'toast.searchFailed': 'Falha na pesquisa: {error}',
  'toast.tagFailed': 'Não foi possível adicionar a etiqueta: {error}',
  'toast.tagsFailed': 'Não foi possível obter as etiquetas: {error}',
  'toast.updateAvailable': 'A versão {version} está disponível (aplique-a em Configurações → Atualização)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Capturas',
  'filters.all': 'Todos',
  'filters.allTags': 'Etiquetas: todas',
  'filters.aria': 'Filtros',
  'filters.favorites': '★ Favoritos',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Etiqueta',
  'tags.prompt': 'Digite um nome de etiqueta',
  'tags.removeAria': 'Remover a etiqueta {name}',
  'tags.added': 'Etiqueta “{name}” adicionada',
  'tags.addedTo': 'Etiqueta “{name}” adicionada a {count}',
  'tags.addedToCount': { one: '{n} captura', other: '{n} capturas' },
  'tags.removed': 'Etiqueta “{name}” removida',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Adicionar aos favoritos',
  'favorite.remove': 'Remover dos favoritos',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Copiar texto',
  'viewer.edit': 'Editar',
  'viewer.export': 'Exportar',
  'viewer.mask': 'Mascarar dados sensíveis',
  'viewer.ocrDone': 'Texto reconhecido',
  'viewer.ocrNone': 'Nenhum texto foi reconhecido',
  'viewer.ocrText': 'Texto reconhecido',
  'viewer.rename': 'Renomear',
  'viewer.renamePrompt': 'Novo título (deixe em branco para removê-lo)',
  'viewer.reocr': 'Refazer OCR',
  'viewer.reveal': 'Mostrar na pasta',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Fechar (encerra o velmora)',
  'titlebar.closeTitle': 'Fechar (minimizar para a bandeja do sistema)',
  'titlebar.maximize': 'Maximizar',
  'titlebar.minimize': 'Minimizar',
  'titlebar.theme': 'Alternar tema',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Pesquisar capturas',
  'search.found': {
    one: '{n} captura encontrada',
    other: '{n} capturas encontradas',
  },
  'search.foundMore': 'Pelo menos {n} capturas encontradas',
  'search.none': 'Nenhuma captura corresponde',
  'search.placeholder': 'Buscar capturas…',
  'search.syntax': '-exclude  app:NomeDoApp  "frase exata"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Capturar região',
  'topbar.clipboard': 'Área de transferência',
  'topbar.clipboardTitle': 'Importar a imagem da área de transferência',
  'topbar.delay3': 'Em 3 s',
  'topbar.delay3Title': 'Capturar a tela inteira em 3 segundos',
  'topbar.delay5': '5 s',
  'topbar.delay5Title': 'Capturar a tela inteira em 5 segundos',
  'topbar.fullscreen': 'Tela inteira',
  'topbar.fullscreenTitle': 'Capturar a tela inteira',
  'topbar.window': 'Janela',
  'topbar.windowTitle': 'Capturar a janela em primeiro plano',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Como instalar',
  'ocr.warning':
    'Os dados de idioma japonês do Tesseract para OCR (tesseract-ocr-jpn) não foram encontrados. A precisão da pesquisa em capturas em japonês será bem menor.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Intervalo de datas',
  'date.end': 'Data final',
  'date.empty': 'vazio',
  'date.range': 'Data',
  'date.start': 'Data inicial',
  // ---- /date

  // ---- sort
  'sort.aria': 'Ordenação',
  'sort.newest': 'Mais recentes primeiro',
  'sort.oldest': 'Mais antigas primeiro',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Nada por aqui ainda. Use <b>Capturar região</b> ou <code>Ctrl+Shift+2</code> para fazer uma captura de tela.',
  'empty.noResults': 'Nenhuma captura corresponde a esta pesquisa ou filtro.',
  'empty.trash': 'A lixeira está vazia.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Pressione <code id="onboarding-hotkey">Ctrl+Shift+2</code> para capturar uma região.',
  'onboarding.ocr': 'O texto de cada captura é lido por OCR em segundo plano.',
  'onboarding.search': 'A pesquisa encontra uma captura pelo texto que estava na tela.',
  'onboarding.settings': 'Atalhos, idiomas de OCR e muito mais ficam nas Configurações.',
  'onboarding.start': 'Começar',
  'onboarding.title': 'Boas-vindas ao velmora',
  // ---- /onboarding
};
