// The Spanish table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Ayuda de velmora',
  'help.nav.aria': 'Contenido de la ayuda',
  'help.nav.data': 'Datos y almacenamiento',
  'help.nav.faq': 'Preguntas frecuentes',
  'help.nav.features': 'Funciones',
  'help.nav.mcp': 'Servidor MCP',
  'help.nav.organize': 'Buscar y organizar',
  'help.nav.shortcuts': 'Atajos de teclado',
  'help.nav.usage': 'Primeros pasos / Uso',
  'help.page.data': `<h1>Datos y almacenamiento</h1>
<p class="lead">La biblioteca está en la carpeta <code>velmora</code> de tu carpeta Imágenes y se crea en el primer inicio. La carpeta Imágenes es la que indica tu escritorio (<code>XDG_PICTURES_DIR</code> en <code>user-dirs.dirs</code>) o, si no indica ninguna, <code>~/Pictures</code>; en un escritorio en español, la biblioteca suele estar en <code>~/Imágenes/velmora</code>. Si <code>$VELMORA_DATA_DIR</code> está definida, se usa esa carpeta; solo sin carpeta personal (<code>$HOME</code> sin definir) la biblioteca va a <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Imágenes/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   la imagen
      ab12…ef.json   el archivo complementario
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">La carpeta que hay bajo <code>YYYY/MM/</code> recibe como nombre los dos primeros caracteres del SHA-256 de la imagen, y cada archivo, el SHA-256 completo. Cada exportación recibe su propia carpeta, con su hora Unix como nombre.</p>
<ul>
<li>Las imágenes se quedan en este equipo y nunca se envían por la red; el único acceso a la red es la búsqueda de actualizaciones.</li>
<li>Si el archivo <code>db.sqlite</code> está dañado, se aparta, se crea de nuevo y se reconstruye a partir de las imágenes y de los archivos complementarios.</li>
<li>La sección Datos de la configuración abre la carpeta en el gestor de archivos.</li>
<li>La exportación de la configuración no incluye el PIN del bloqueo de la aplicación.</li>
<li>Una copia de seguridad hace una copia coherente de la base de datos con VACUUM INTO y copia <code>data/</code> en la carpeta que elijas.</li>
<li>Una restauración comprueba la copia de seguridad, reinicia el programa y sustituye los datos antes de que se abra la base de datos.</li>
</ul>`,
  'help.page.faq': `<h1>Preguntas frecuentes</h1>
<details open>
<summary>Las búsquedas en japonés no encuentran nada</summary>
<p>Instala los datos de idioma japonés de Tesseract (en Debian y Ubuntu: <code>sudo apt install tesseract-ocr-jpn</code>) y mantén <code>ja-JP</code> entre los idiomas de OCR de la configuración. Después, repite el OCR de las capturas fallidas y pendientes en la sección Importación y mantenimiento de la configuración.</p>
</details>
<details>
<summary>Cerrar la ventana no cierra el programa</summary>
<p>De forma predeterminada, velmora sigue en ejecución en la bandeja del sistema. Para salir, usa Salir en el menú de la bandeja o desactiva la opción de segundo plano en la configuración.</p>
</details>
<details>
<summary>¿Dónde están mis imágenes? ¿Se suben a algún sitio?</summary>
<p>Se guardan localmente en la carpeta <code>velmora</code> de tu carpeta Imágenes (normalmente <code>~/Imágenes/velmora</code>) y nunca se suben. Si quieres sincronizarlas, puedes colocar la carpeta de datos dentro de una carpeta sincronizada (Nextcloud, Dropbox, Syncthing) y hacer que <code>$VELMORA_DATA_DIR</code> apunte a ella.</p>
</details>
<details>
<summary>¿En qué sistemas funciona?</summary>
<p>En escritorios Linux con una sesión X11. velmora no puede capturar la pantalla en sesiones Wayland. El reconocimiento de texto usa solo los datos de idioma de Tesseract instalados en el equipo.</p>
</details>`,
  'help.page.features': `<h1>Funciones</h1>
<h2>Captura</h2>
<ul>
<li>Captura de una región, de la pantalla completa o de la ventana en primer plano, y captura diferida de 3 o 5 segundos</li>
<li>Importación arrastrando y soltando y desde el portapapeles</li>
<li>Almacenamiento WebP sin pérdida con eliminación de duplicados por SHA-256: la misma imagen nunca se guarda dos veces</li>
<li>Varios monitores; la selección respeta el escalado de cada monitor</li>
</ul>
<h2>OCR y búsqueda</h2>
<ul>
<li>OCR en segundo plano, totalmente sin conexión (Tesseract); las imágenes pequeñas se amplían al doble antes del reconocimiento</li>
<li>Normalización NFKC y eliminación de los espacios entre caracteres japoneses</li>
<li>Búsqueda de texto completo con SQLite FTS5 y el tokenizador de trigramas, una búsqueda LIKE para términos de menos de tres caracteres y resaltado de las coincidencias</li>
<li>Filtros por aplicación y por fecha</li>
<li>Los operadores <code>-exclude</code>, <code>app:</code> y <code>"frase exacta"</code>; los términos simples se combinan con Y</li>
<li>Un atajo global de búsqueda, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> salvo que lo cambies</li>
</ul>
<h2>Biblioteca y edición</h2>
<ul>
<li>Miniaturas rápidas, desplazamiento infinito, primero las más recientes o las más antiguas</li>
<li>Etiquetas, favoritos y acciones en lote</li>
<li>Navegación con el teclado mediante las flechas, <span class="kbd">Intro</span> y <span class="kbd">Supr</span></li>
<li>Acciones del visor: copiar, copiar el texto, mostrar en el gestor de archivos, repetir el OCR, enmascarar datos sensibles, cambiar el nombre, exportar</li>
<li>Editor de anotaciones con flechas, rectángulos, mosaico y texto</li>
</ul>
<h2>Segundo plano, configuración y datos</h2>
<ul>
<li>Se ejecuta en la bandeja del sistema y puede abrirse al iniciar sesión</li>
<li>Configuración de atajos de teclado, idiomas de OCR, almacenamiento y actualizaciones</li>
<li>Importación de carpetas, estadísticas de OCR, repetición del OCR y reconstrucción desde el disco</li>
<li>Una breve introducción en el primer inicio, exportación e importación de la configuración en JSON, copia de seguridad y restauración de la biblioteca</li>
</ul>`,
  'help.page.mcp': `<h1>Servidor MCP</h1>
<p class="lead">El servidor MCP <code>velmora-mcp</code> permite que agentes de IA externos, como Claude y Codex, busquen y obtengan tus capturas de pantalla, y también que hagan capturas, las eliminen y las importen. Comparte la base de datos de la aplicación, <code>db.sqlite</code> en la carpeta de la biblioteca (normalmente <code>~/Imágenes/velmora/db.sqlite</code>).</p>
<h2>Herramientas</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Busca en el texto OCR, la ventana, la aplicación y la URL, con filtros por aplicación y por fecha</td></tr>
<tr><td><code>get_capture_text</code></td><td>Texto OCR y metadatos de una captura</td></tr>
<tr><td><code>hit_lines</code></td><td>Dónde está un término de búsqueda en la imagen, como recuadros</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Capturas recientes; nombres de aplicaciones registrados</td></tr>
<tr><td><code>ocr_stats</code></td><td>Totales de OCR por estado</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Captura la pantalla o importa una carpeta y, después, aplica el OCR e indexa</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Repite el OCR de una captura, o de todas las fallidas y pendientes</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Reconstruye la base de datos a partir de los archivos JSON complementarios</td></tr>
<tr><td><code>delete_capture</code></td><td>Mueve una captura a la papelera</td></tr>
</table>
<h2>Configuración del cliente</h2>
<p>Codex, en <code>~/.codex/config.toml</code>:</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Clientes que leen un archivo JSON de servidores (por ejemplo, el <code>.mcp.json</code> de un proyecto):</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">El programa es <code>velmora-mcp</code>; indica su ruta completa, o simplemente <code>velmora-mcp</code> si está en tu PATH. El transporte es la entrada y la salida estándar, con JSON-RPC 2.0 delimitado por saltos de línea y la versión 2024-11-05 de MCP; el README tiene los detalles.</p>`,
  'help.page.organize': `<h1>Buscar y organizar</h1>
<h2>Operadores de búsqueda</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Descarta los resultados que contienen el término.</td></tr>
<tr><td><code>app:NombreApp</code></td><td>Muestra solo los resultados de una aplicación. Escribe entre comillas un nombre con espacios: <code>app:"mi app"</code>.</td></tr>
<tr><td><code>"frase exacta"</code></td><td>Busca las palabras como una sola frase.</td></tr>
</table>
<p>Los términos sin operador se combinan con Y, y los operadores se pueden combinar: <code>factura -borrador app:firefox</code>.</p>
<h2>Etiquetas, favoritos y acciones en lote</h2>
<ul>
<li>Añade y quita etiquetas, y filtra la lista por etiqueta.</li>
<li>Activa o desactiva la marca de favorito ★ y muestra solo los favoritos.</li>
<li>Selecciona varias capturas para añadirlas a favoritos, etiquetarlas o eliminarlas a la vez.</li>
</ul>
<h2>Papelera y conservación</h2>
<p>Las capturas eliminadas van primero a la papelera, donde se pueden restaurar o eliminar definitivamente. Al eliminar definitivamente se borran la imagen, su texto OCR y sus entradas en el índice de búsqueda, sus etiquetas, su archivo complementario y su miniatura, y no se puede deshacer.</p>
<p><code>trash_retention_days</code> elimina al iniciar los elementos caducados de la papelera; 0 lo desactiva.</p>`,
  'help.page.shortcuts': `<h1>Atajos de teclado</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Inicia una captura de región (se puede cambiar).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Trae la ventana principal al frente y sitúa el foco en el cuadro de búsqueda (predeterminado; se puede cambiar).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Recorren la lista.</td></tr>
<tr><td><span class="kbd">Intro</span></td><td>Abre el visor.</td></tr>
<tr><td><span class="kbd">Supr</span></td><td>Mueve a la papelera.</td></tr>
<tr><td><span class="kbd">Esc</span></td><td>Cancela la selección de región o cierra el visor.</td></tr>
<tr><td>Arrastrar</td><td>Selecciona una región o dibuja anotaciones en el editor.</td></tr>
</table>
<p class="dim">Los atajos de captura se cambian en la sección Captura de la configuración. Los atajos globales funcionan en sesiones X11.</p>`,
  'help.page.start': `<h1>Primeros pasos / Uso</h1>
<p class="lead">velmora es un registro totalmente local de tus capturas de pantalla: todo lo que captures se puede volver a encontrar. Las imágenes nunca salen de este equipo y el reconocimiento de texto (OCR) funciona totalmente sin conexión, de modo que el texto de cada captura se puede buscar.</p>
<h2>1. Capturar</h2>
<ul>
<li><b>Región</b>: pulsa <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> o el botón <b>Capturar región</b> y arrastra sobre la zona.</li>
<li><b>Pantalla completa</b>: todo el monitor principal.</li>
<li><b>Ventana</b>: la ventana en primer plano.</li>
<li><b>Diferida</b>: una captura de pantalla completa tras una cuenta atrás de 3 o 5 segundos.</li>
<li><b>Importar</b>: suelta archivos de imagen o carpetas sobre la ventana principal, o importa la imagen del portapapeles.</li>
</ul>
<p>Cada captura se guarda en este equipo y se copia al instante al portapapeles.</p>
<h2>2. Buscar</h2>
<p>El cuadro de búsqueda busca en el texto OCR, el título de la ventana, el nombre de la aplicación y la URL; el visor resalta los lugares que coinciden. Acota la lista con los chips de aplicación y el intervalo de fechas, y usa los operadores <code>-exclude</code>, <code>app:NombreApp</code> y <code>"frase exacta"</code>.</p>
<h2>3. Visor</h2>
<p>Haz clic en una miniatura para abrirla. Desde ahí puedes copiar la imagen, copiar el texto OCR, mostrar el archivo en el gestor de archivos, repetir el OCR, editarla o moverla a la papelera.</p>
<div class="tip"><b>OCR en japonés</b>: Tesseract reconoce el texto con los datos de idioma instalados en este equipo. Si el texto japonés no se reconoce, revisa los idiomas de OCR en la configuración e instala los datos de idioma japonés (el paquete <code>tesseract-ocr-jpn</code>; el de inglés es <code>tesseract-ocr-eng</code>) y, después, repite el OCR de las capturas fallidas y pendientes en la sección Importación y mantenimiento de la configuración.</div>`,
  'help.title': 'Ayuda de velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Desactivar el bloqueo',
  'settings.appLock.currentState': 'Estado actual:',
  'settings.appLock.heading': 'Bloqueo de la aplicación',
  'settings.appLock.set': 'Establecer PIN',
  'settings.backedUp': 'Copia de seguridad creada: {path}',
  'settings.backedUpNotOpened': 'Copia de seguridad creada: {path}; no se pudo abrir la carpeta: {error}',
  'settings.backup.export': 'Exportar',
  'settings.backup.heading': 'Copia de seguridad',
  'settings.backup.insideLibrary': 'Elige un destino para la copia de seguridad fuera de la biblioteca.',
  'settings.backup.import': 'Importar',
  'settings.backup.library': 'Crear copia de seguridad',
  'settings.backup.libraryHint':
    'Copia la base de datos y todas las imágenes en la carpeta que elijas. Al restaurar, se sustituye la biblioteca actual y se reinicia la aplicación.',
  'settings.backup.libraryLabel': 'Biblioteca',
  'settings.backup.restore': 'Restaurar',
  'settings.backup.settingsHint':
    'Guarda esta configuración en un archivo JSON o la carga desde uno. El PIN del bloqueo de la aplicación no se incluye.',
  'settings.backup.settingsLabel': 'Archivo de configuración',
  'settings.capture.heading': 'Captura',
  'settings.data.folder': 'Carpeta de datos',
  'settings.data.folderHint':
    'Las imágenes y la base de datos se guardan en la carpeta velmora de tu carpeta Imágenes, normalmente ~/Imágenes/velmora (o en $VELMORA_DATA_DIR si está definida).',
  'settings.data.heading': 'Datos',
  'settings.data.openFolder': 'Abrir carpeta',
  'settings.documentTitle': 'Configuración de velmora',
  'settings.exported': 'Exportado: {path}',
  'settings.hotkey.hint':
    'Ejemplos: <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Un modificador y una tecla; F1–F24 e Impr también sirven solas.',
  'settings.hotkey.label': 'Atajo de captura de región',
  'settings.import.done':
    'Terminado: {imported} añadidos / {skipped} duplicados / {failed} con errores ({total_files} en total)',
  'settings.import.enterPath': 'Introduce la ruta de una carpeta',
  'settings.import.placeholder': '/home/usuario/Imágenes/Capturas de pantalla',
  'settings.import.progress': 'Importando: {done} / {total}',
  'settings.import.queued': { one: 'Importando {n} elemento', other: 'Importando {n} elementos' },
  'settings.import.run': 'Importar',
  'settings.import.startFailed': 'No se pudo iniciar la importación: {error}',
  'settings.imported': 'Configuración importada',
  'settings.language.heading': 'Idioma',
  'settings.language.hint':
    'Cambia a la vez el idioma de todas las ventanas; «Guardar y aplicar» lo conserva para el próximo inicio.',
  'settings.language.label': 'Idioma de la interfaz',
  'settings.lock.currentPin': 'Introduce tu PIN actual',
  'settings.lock.disabled': 'Bloqueo de la aplicación desactivado',
  'settings.lock.pinSet': 'PIN establecido',
  'settings.maintenance.description':
    'Importa una carpeta de imágenes, sigue el reconocimiento de texto y repara la biblioteca.',
  'settings.maintenance.heading': 'Importación y mantenimiento',
  'settings.ocr.hint': 'Separados por comas; el primer idioma tiene preferencia. Ejemplo: <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Idiomas de reconocimiento',
  'settings.privacy.excludedApps': 'Aplicaciones excluidas (un nombre de aplicación por línea)',
  'settings.privacy.excludedAppsHint':
    'No se guarda nada mientras una de estas aplicaciones esté en primer plano. Los nombres se comparan sin distinguir mayúsculas y minúsculas.',
  'settings.privacy.heading': 'Privacidad',
  'settings.reindex.done': {
    one: '{n} elemento reconstruido desde el disco',
    other: '{n} elementos reconstruidos desde el disco',
  },
  'settings.reindex.failed': 'No se pudo reconstruir desde el disco: {error}',
  'settings.reindex.run': 'Reconstruir desde el disco',
  'settings.reocr.failed': 'No se pudo iniciar el OCR: {error}',
  'settings.reocr.queued': { one: 'Repitiendo el OCR de {n} elemento', other: 'Repitiendo el OCR de {n} elementos' },
  'settings.reocr.run': 'Repetir el OCR de las fallidas y pendientes',
  'settings.resident.autostart': 'Abrir al iniciar sesión',
  'settings.resident.autostartHint': 'Inicia velmora en segundo plano cuando inicias sesión.',
  'settings.resident.closeToTray': 'Seguir en la bandeja del sistema al cerrar',
  'settings.resident.closeToTrayHint':
    'Al cerrar la ventana, velmora sigue en ejecución en la bandeja del sistema. Usa Salir en el menú de la bandeja para cerrarlo por completo.',
  'settings.resident.heading': 'Segundo plano',
  'settings.restore.confirm':
    '¿Sustituir la biblioteca actual por esta copia de seguridad? La aplicación se reiniciará.',
  'settings.restore.confirmNamed':
    '¿Reemplazar la biblioteca actual por la copia de seguridad de {path}? La aplicación se reiniciará.',
  'settings.restore.insideLibrary': 'Elige una copia de seguridad fuera de la biblioteca para restaurar.',
  'settings.restore.notABackup': 'No es una carpeta de copia de seguridad válida (se necesitan db.sqlite y data/).',
  'settings.restore.restoring': 'Restaurando la biblioteca desde {path}… La aplicación se reiniciará al terminar.',
  'settings.save': 'Guardar y aplicar',
  'settings.hotkey.refusedUnparsable': 'No guardado: «{hotkey}» no es un atajo. Los demás ajustes se guardaron.',
  'settings.hotkey.refusedUnavailable':
    'No guardado: no se pudo registrar «{hotkey}»; quizá lo usa otro programa. Los demás ajustes se guardaron.',
  'settings.hotkey.inactive': 'No se pudo registrar «{stored}» al iniciar; en su lugar está activo {active}.',
  'settings.hotkey.noneActive': 'No se pudo registrar «{stored}» al iniciar; este atajo no funciona ahora.',
  'settings.ocr.missing': 'No hay datos de reconocimiento instalados para {langs}; estos idiomas no se leen.',
  'settings.savedExcept': 'Guardado, salvo lo indicado arriba.',
  'settings.import.failedTitle': 'No importados:',
  'settings.saved': 'Guardado',
  'settings.savedPurged': {
    one: 'Guardado ({n} elemento eliminado automáticamente)',
    other: 'Guardado ({n} elementos eliminados automáticamente)',
  },
  'settings.searchHotkey.hint':
    'Abre la ventana principal y sitúa el foco en la búsqueda. Ejemplo: <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Atajo de búsqueda',
  'settings.stats.done': 'Completadas',
  'settings.stats.failed': 'No se pudieron obtener las estadísticas: {error}',
  'settings.stats.failedLabel': 'Fallidas',
  'settings.stats.failureRate': 'Tasa de fallos',
  'settings.stats.pending': 'Pendientes',
  'settings.stats.refresh': 'Actualizar estadísticas',
  'settings.stats.total': 'Total',
  'settings.status.checking': 'Comprobando…',
  'settings.theme.dark': 'Oscuro',
  'settings.theme.heading': 'Apariencia',
  'settings.theme.hint': 'Se aplica a la vez a todas las ventanas.',
  'settings.theme.label': 'Tema',
  'settings.theme.light': 'Claro',
  'settings.title': 'Configuración',
  'settings.trashRetention.hint':
    'Las capturas que lleven en la papelera más tiempo del indicado se eliminan definitivamente al iniciar.',
  'settings.trashRetention.label': 'Vaciar la papelera automáticamente tras (días); 0 lo desactiva',
  'settings.update.check': 'Buscar actualizaciones',
  'settings.update.checking': 'Comprobando…',
  'settings.update.downloading': 'Descargando la versión {version}…',
  'settings.update.failed': 'Error al buscar actualizaciones: {error}',
  'settings.update.heading': 'Actualización',
  'settings.update.hint':
    'Una actualización solo se instala si su firma es válida; después, la aplicación se reinicia.',
  'settings.update.latest': 'Tienes la última versión',
  'settings.update.restarting': 'Actualización aplicada. Reiniciando…',
  'settings.update.version': 'Versión',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Las flechas mueven, Mayús+flechas cambian el tamaño, Intro captura',
  'overlay.instructions': 'Arrastra para seleccionar una región · Esc para cancelar',
  'overlay.windowName': 'velmora — Seleccionar un área',
  // ---- /overlay

  // ---- common
  'common.clear': 'Borrar',
  'common.close': 'Cerrar',
  'common.copy': 'Copiar',
  'common.delete': 'Eliminar',
  'common.disabled': 'Desactivado',
  'common.enabled': 'Activado',
  'common.help': 'Ayuda',
  'common.loadFailed': 'Error al cargar: {error}',
  'common.save': 'Guardar',
  'common.text': 'Texto',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': 'Error en «{action}»: {error}',
  'annotate.color': 'Color',
  'annotate.colorAria': 'Color de la anotación',
  'annotate.confirmDiscard': '¿Descartar el dibujo sin guardar e ir a la búsqueda?',
  'annotate.copied': 'Copiado al portapapeles',
  'annotate.dialog': 'Editor de anotaciones',
  'annotate.error.createPng': 'No se pudo crear el PNG',
  'annotate.error.loadImage': 'No se pudo cargar la imagen',
  'annotate.loadFailed': 'Error al cargar: {error}',
  'annotate.loading': 'Cargando la imagen…',
  'annotate.promptText': 'Texto que añadir',
  'annotate.tool.arrow': 'Flecha',
  'annotate.tool.mosaic': 'Mosaico',
  'annotate.tool.rect': 'Rectángulo',
  'annotate.tool.text': 'Texto',
  'annotate.undo': 'Deshacer',
  'annotate.added': 'Añadido: {shape}',
  'annotate.canvas': 'Imagen para dibujar',
  'annotate.dropped': 'Forma descartada',
  'annotate.keyed.arrow': 'De {x0}, {y0} a {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} en {x}, {y}',
  'annotate.keyed.point': 'Texto en {x}, {y}',
  'annotate.keys':
    'Las flechas colocan y mueven una forma, Mayús+flechas mueven su extremo, Intro la añade, Esc la descarta',
  'annotate.nothingToUndo': 'Nada que deshacer',
  'annotate.removed': 'Quitado: {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Introduce tu PIN para desbloquear.',
  'lock.title': 'velmora está bloqueado',
  'lock.unlock': 'Desbloquear',
  'lock.wait': 'Demasiados PIN incorrectos. Vuelve a intentarlo en {n} s.',
  'lock.wrongPin': 'PIN incorrecto',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Anular la selección',
  'bulk.confirmDelete': { one: '¿Eliminar {n} elemento?', other: '¿Eliminar {n} elementos?' },
  'bulk.exportPdf': 'Exportar (PDF)',
  'bulk.exportPng': 'Exportar (PNG)',
  'bulk.exportText': 'Exportar (texto)',
  'bulk.favorite': 'Favorito',
  'bulk.none': 'Seleccionados: 0',
  'bulk.select': 'Seleccionar',
  'bulk.selected': 'Seleccionados: {n}',
  'bulk.tag': 'Añadir etiqueta',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': '¿Vaciar la papelera? Esta acción no se puede deshacer.',
  'trash.confirmPurge': '¿Eliminar definitivamente esta imagen? Esta acción no se puede deshacer.',
  'trash.empty': 'Vaciar la papelera',
  'trash.purge': 'Eliminar definitivamente',
  'trash.restore': 'Restaurar',
  'trash.title': 'Papelera',
  'trash.withCount': 'Papelera ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': '¿Eliminar esta imagen?',
  'capture.ocrFailed': 'Error de OCR',
  'capture.ocrPending': 'OCR pendiente',
  'capture.untitled': '(Sin título)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Imagen anotada guardada',
  'toast.captureCountdown': { one: 'Capturando en {n} segundo…', other: 'Capturando en {n} segundos…' },
  'toast.captureFailed': 'Error al capturar: {error}',
  'toast.copied': 'Copiado al portapapeles',
  'toast.copyFailed': 'Error al copiar: {error}',
  'toast.delayedCaptureFailed': 'Error en la captura diferida: {error}',
  'toast.deleteFailed': 'Error al eliminar: {error}',
  'toast.deleted': 'Se ha movido a la papelera',
  'toast.exportFailed': 'Error al exportar: {error}',
  'toast.exportNoText': 'Error al exportar: ninguna de estas capturas tiene aún texto reconocido.',
  'toast.exportedNotOpened': 'Exportado a {path}; no se pudo abrir la carpeta: {error}',
  'toast.captureExcluded': 'No capturado: esta aplicación está excluida en los ajustes.',
  'toast.importFailedFiles': 'No importados: {files}',
  'toast.exported': 'Exportado: {path}',
  'toast.favoriteFailed': 'No se pudo actualizar el favorito: {error}',
  'toast.importFailed': 'Error al importar: {error}',
  'toast.imported': 'Importados {done} de {total}',
  'toast.importing': { one: 'Importando {n} elemento', other: 'Importando {n} elementos' },
  'toast.masked': 'Copia enmascarada guardada',
  'toast.ocrCopied': 'Texto OCR copiado',
  'toast.purgeFailed': 'Error al eliminar definitivamente: {error}',
  'toast.purged': 'Se ha eliminado definitivamente',
  'toast.purgedCount': {
    one: '{n} elemento eliminado definitivamente',
    other: '{n} elementos eliminados definitivamente',
  },
  'toast.renameFailed': 'Error al cambiar el nombre: {error}',
  'toast.renamed': 'Nombre cambiado',
  'toast.reocrFailed': 'Error de OCR: {error}',
  'toast.reocrStarted': 'OCR iniciado de nuevo',
  'toast.restored': 'Se ha restaurado',
  'toast.restoring': 'Restaurando la biblioteca…',
  'toast.restoringCount': 'Restaurando la biblioteca… {done}/{total}',
  'toast.rebuilding': 'Reconstruyendo la biblioteca a partir de sus archivos…',
  'toast.rebuildingCount': 'Reconstruyendo la biblioteca a partir de sus archivos… {done}/{total}',
  'toast.indexing': 'Preparando la búsqueda…',
  'toast.indexingCount': 'Preparando la búsqueda… {done}/{total}',
  'toast.revealFailed': 'No se pudo mostrar el archivo: {error}',
  'toast.searchFailed': 'Error en la búsqueda: {error}',
  'toast.tagFailed': 'No se pudo añadir la etiqueta: {error}',
  'toast.tagsFailed': 'No se pudieron obtener las etiquetas: {error}',
  'toast.updateAvailable': 'La versión {version} está disponible (aplícala desde Configuración → Actualización)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Capturas',
  'filters.all': 'Todas',
  'filters.allTags': 'Etiquetas: todas',
  'filters.aria': 'Filtros',
  'filters.favorites': '★ Favoritos',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Etiqueta',
  'tags.prompt': 'Introduce un nombre de etiqueta',
  'tags.removeAria': 'Quitar la etiqueta {name}',
  'tags.added': 'Etiqueta «{name}» añadida',
  'tags.addedTo': 'Etiqueta «{name}» añadida a {count}',
  'tags.addedToCount': { one: '{n} captura', other: '{n} capturas' },
  'tags.removed': 'Etiqueta «{name}» quitada',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Añadir a favoritos',
  'favorite.remove': 'Quitar de favoritos',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Copiar texto',
  'viewer.edit': 'Editar',
  'viewer.export': 'Exportar',
  'viewer.mask': 'Enmascarar datos sensibles',
  'viewer.ocrDone': 'Texto reconocido',
  'viewer.ocrNone': 'No se reconoció ningún texto',
  'viewer.ocrText': 'Texto reconocido',
  'viewer.rename': 'Cambiar nombre',
  'viewer.renamePrompt': 'Nuevo título (déjalo vacío para quitarlo)',
  'viewer.reocr': 'Repetir OCR',
  'viewer.reveal': 'Mostrar en la carpeta',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Cerrar (sale de velmora)',
  'titlebar.closeTitle': 'Cerrar (minimizar a la bandeja del sistema)',
  'titlebar.maximize': 'Maximizar',
  'titlebar.minimize': 'Minimizar',
  'titlebar.theme': 'Cambiar tema',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Buscar capturas',
  'search.found': {
    one: '{n} captura encontrada',
    other: '{n} capturas encontradas',
  },
  'search.foundMore': 'Al menos {n} capturas encontradas',
  'search.none': 'Ninguna captura coincide',
  'search.placeholder': 'Buscar capturas…',
  'search.syntax': '-exclude  app:NombreApp  "frase exacta"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Capturar región',
  'topbar.clipboard': 'Portapapeles',
  'topbar.clipboardTitle': 'Importar la imagen del portapapeles',
  'topbar.delay3': 'En 3 s',
  'topbar.delay3Title': 'Capturar la pantalla completa dentro de 3 segundos',
  'topbar.delay5': '5 s',
  'topbar.delay5Title': 'Capturar la pantalla completa dentro de 5 segundos',
  'topbar.fullscreen': 'Pantalla completa',
  'topbar.fullscreenTitle': 'Capturar toda la pantalla',
  'topbar.window': 'Ventana',
  'topbar.windowTitle': 'Capturar la ventana en primer plano',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Cómo instalarlos',
  'ocr.warning':
    'No se encontraron los datos de idioma japonés de Tesseract para el OCR (tesseract-ocr-jpn). La búsqueda en capturas en japonés será mucho menos precisa.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Intervalo de fechas',
  'date.end': 'Fecha de fin',
  'date.empty': 'vacío',
  'date.range': 'Fecha',
  'date.start': 'Fecha de inicio',
  // ---- /date

  // ---- sort
  'sort.aria': 'Orden',
  'sort.newest': 'Más recientes primero',
  'sort.oldest': 'Más antiguas primero',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Aún no hay nada. Usa <b>Capturar región</b> o <code>Ctrl+Shift+2</code> para hacer una captura de pantalla.',
  'empty.noResults': 'Ninguna captura coincide con esta búsqueda o filtro.',
  'empty.trash': 'La papelera está vacía.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Pulsa <code id="onboarding-hotkey">Ctrl+Shift+2</code> para capturar una región.',
  'onboarding.ocr': 'El texto de cada captura se lee con OCR en segundo plano.',
  'onboarding.search': 'La búsqueda encuentra una captura por el texto que había en la pantalla.',
  'onboarding.settings': 'Los atajos de teclado, los idiomas de OCR y mucho más están en Configuración.',
  'onboarding.start': 'Empezar',
  'onboarding.title': 'Te damos la bienvenida a velmora',
  // ---- /onboarding
};
