// The French table: the same keys, placeholders and markup as the English one.

export default {
  // ---- help
  'help.documentTitle': 'Aide de velmora',
  'help.nav.aria': 'Sommaire de l’aide',
  'help.nav.data': 'Données et stockage',
  'help.nav.faq': 'Questions fréquentes',
  'help.nav.features': 'Fonctionnalités',
  'help.nav.mcp': 'Serveur MCP',
  'help.nav.organize': 'Rechercher et organiser',
  'help.nav.shortcuts': 'Raccourcis',
  'help.nav.usage': 'Prise en main / Utilisation',
  'help.page.data': `<h1>Données et stockage</h1>
<p class="lead">La bibliothèque se trouve dans le dossier <code>velmora</code> de votre dossier Images et est créée au premier démarrage. Le dossier Images est celui que désigne votre bureau (<code>XDG_PICTURES_DIR</code> dans <code>user-dirs.dirs</code>), sinon <code>~/Pictures</code> ; sur un bureau en français, la bibliothèque est donc en général <code>~/Images/velmora</code>. Si <code>$VELMORA_DATA_DIR</code> est défini, c’est ce dossier qui est utilisé ; ce n’est que sans dossier personnel (<code>$HOME</code> non défini) que la bibliothèque va dans <code>$XDG_DATA_HOME/com.velmora.app</code>.</p>
<pre><code>~/Images/velmora/
  db.sqlite
  data/
    YYYY/MM/ab/
      ab12…ef.webp   l’image
      ab12…ef.json   le fichier annexe
    thumbs/
  exports/
    1767225600/</code></pre>
<p class="dim">Le dossier sous <code>YYYY/MM/</code> porte les deux premiers caractères du SHA-256 de l’image, et chaque fichier le SHA-256 complet. Chaque export reçoit son propre dossier, nommé d’après son heure Unix.</p>
<ul>
<li>Les images restent sur cet ordinateur et ne sont jamais envoyées sur le réseau ; le seul accès au réseau est la recherche de mises à jour.</li>
<li>Si <code>db.sqlite</code> est endommagé, il est mis de côté, recréé et reconstruit à partir des images et des fichiers annexes.</li>
<li>La section Données des paramètres ouvre le dossier dans le gestionnaire de fichiers.</li>
<li>L’export des paramètres ne contient pas le code PIN du verrouillage.</li>
<li>Une sauvegarde fait une copie cohérente de la base de données avec VACUUM INTO et copie <code>data/</code> dans le dossier de votre choix.</li>
<li>Une restauration vérifie la sauvegarde, redémarre le programme et remplace les données avant l’ouverture de la base de données.</li>
</ul>`,
  'help.page.faq': `<h1>Questions fréquentes</h1>
<details open>
<summary>La recherche de texte japonais ne trouve rien</summary>
<p>Installez les données de langue japonaise de Tesseract (sous Debian et Ubuntu : <code>sudo apt install tesseract-ocr-jpn</code>) et gardez <code>ja-JP</code> dans les langues OCR des paramètres. Relancez ensuite l’OCR des captures en échec et en attente dans la section Import et maintenance des paramètres.</p>
</details>
<details>
<summary>Fermer la fenêtre ne quitte pas le programme</summary>
<p>Par défaut, velmora continue de tourner dans la zone de notification. Quittez-le avec Quitter dans le menu de la zone de notification, ou désactivez le fonctionnement en arrière-plan dans les paramètres.</p>
</details>
<details>
<summary>Où sont mes images ? Sont-elles envoyées en ligne ?</summary>
<p>Elles sont enregistrées localement dans le dossier <code>velmora</code> de votre dossier Images (en général <code>~/Images/velmora</code>) et ne sont jamais envoyées. Pour les synchroniser, vous pouvez placer le dossier de données dans un dossier synchronisé (Nextcloud, Dropbox, Syncthing) et faire pointer <code>$VELMORA_DATA_DIR</code> vers lui.</p>
</details>
<details>
<summary>Sur quels systèmes velmora fonctionne-t-il ?</summary>
<p>Sur les bureaux Linux avec une session X11. Les sessions Wayland ne sont pas prises en charge pour la capture d’écran. La reconnaissance de texte n’utilise que les données de langue de Tesseract installées sur l’ordinateur.</p>
</details>`,
  'help.page.features': `<h1>Fonctionnalités</h1>
<h2>Capture</h2>
<ul>
<li>Capture d’une zone, de l’écran entier, de la fenêtre au premier plan, et capture différée de 3 ou 5 secondes</li>
<li>Import par glisser-déposer et depuis le presse-papiers</li>
<li>Stockage WebP sans perte avec dédoublonnage par SHA-256 : la même image n’est jamais enregistrée deux fois</li>
<li>Plusieurs écrans ; la sélection tient compte de la mise à l’échelle de chaque écran</li>
</ul>
<h2>OCR et recherche</h2>
<ul>
<li>OCR en arrière-plan, entièrement hors ligne (Tesseract) ; les petites images sont agrandies au double de leur taille avant la reconnaissance</li>
<li>Normalisation NFKC et suppression des espaces entre les caractères japonais</li>
<li>Recherche plein texte SQLite FTS5 avec le tokeniseur par trigrammes, recherche LIKE pour les termes de moins de trois caractères, et mise en évidence des résultats</li>
<li>Filtres par application et par date</li>
<li>Les opérateurs <code>-exclude</code>, <code>app:</code> et <code>"mots exacts"</code> ; les termes simples sont combinés avec ET</li>
<li>Un raccourci global de recherche, <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span> sauf si vous le changez</li>
</ul>
<h2>Bibliothèque et retouche</h2>
<ul>
<li>Miniatures rapides, défilement infini, plus récentes ou plus anciennes d’abord</li>
<li>Étiquettes, favoris et actions groupées</li>
<li>Navigation au clavier avec les flèches, <span class="kbd">Entrée</span> et <span class="kbd">Suppr</span></li>
<li>Actions de la visionneuse : copier, copier le texte, afficher dans le gestionnaire de fichiers, relancer l’OCR, flouter les données, renommer, exporter</li>
<li>Éditeur d’annotations avec flèches, rectangles, mosaïque et texte</li>
</ul>
<h2>Arrière-plan, paramètres et données</h2>
<ul>
<li>Tourne dans la zone de notification et peut démarrer à l’ouverture de session</li>
<li>Paramètres des raccourcis, des langues OCR, du stockage et des mises à jour</li>
<li>Import de dossier, statistiques OCR, nouvelle tentative d’OCR et reconstruction depuis le disque</li>
<li>Une courte présentation au premier démarrage, export et import des paramètres en JSON, sauvegarde et restauration de la bibliothèque</li>
</ul>`,
  'help.page.mcp': `<h1>Serveur MCP</h1>
<p class="lead">Le serveur MCP <code>velmora-mcp</code> permet à des agents d’IA externes comme Claude et Codex de rechercher et de récupérer vos captures, ainsi que d’en faire, d’en supprimer et d’en importer. Il partage la base de données de l’application, <code>db.sqlite</code> dans le dossier de la bibliothèque (en général <code>~/Images/velmora/db.sqlite</code>).</p>
<h2>Outils</h2>
<table class="kv">
<tr><td><code>search_screenshots</code></td><td>Rechercher dans le texte OCR, la fenêtre, l’application et l’URL, avec des filtres par application et par date</td></tr>
<tr><td><code>get_capture_text</code></td><td>Texte OCR et métadonnées d’une capture</td></tr>
<tr><td><code>hit_lines</code></td><td>L’emplacement d’un terme recherché dans l’image, sous forme de rectangles</td></tr>
<tr><td><code>list_recent</code> / <code>list_apps</code></td><td>Captures récentes ; noms d’applications enregistrés</td></tr>
<tr><td><code>ocr_stats</code></td><td>Totaux OCR par état</td></tr>
<tr><td><code>capture_fullscreen</code> / <code>import_folder</code></td><td>Capturer l’écran ou importer un dossier, puis OCR et indexation</td></tr>
<tr><td><code>reocr_capture</code> / <code>reocr_failed</code></td><td>Relancer l’OCR d’une capture, ou de toutes celles en échec et en attente</td></tr>
<tr><td><code>reindex_from_disk</code></td><td>Reconstruire la base de données à partir des fichiers annexes JSON</td></tr>
<tr><td><code>delete_capture</code></td><td>Placer une capture dans la corbeille</td></tr>
</table>
<h2>Configuration du client</h2>
<p>Codex, dans <code>~/.codex/config.toml</code> :</p>
<pre><code>[mcp_servers.velmora]
command = "/path/to/velmora-mcp"
# env = { VELMORA_DATA_DIR = "/home/you/Pictures/velmora" }</code></pre>
<p>Les clients qui lisent un fichier JSON de serveurs (par exemple le <code>.mcp.json</code> d’un projet) :</p>
<pre><code>{
  "mcpServers": {
    "velmora": { "command": "/path/to/velmora-mcp" }
  }
}</code></pre>
<p class="dim">Le programme s’appelle <code>velmora-mcp</code> ; indiquez son chemin complet, ou simplement <code>velmora-mcp</code> s’il se trouve dans votre PATH. Le transport passe par l’entrée et la sortie standard, en JSON-RPC 2.0 délimité par des retours à la ligne, avec la version 2024-11-05 de MCP ; le README donne les détails.</p>`,
  'help.page.organize': `<h1>Rechercher et organiser</h1>
<h2>Opérateurs de recherche</h2>
<table class="kv">
<tr><td><code>-exclude</code></td><td>Écarte les résultats qui contiennent le terme.</td></tr>
<tr><td><code>app:NomApplication</code></td><td>Ne garde qu’une application. Mettez un nom qui contient des espaces entre guillemets : <code>app:"mon appli"</code>.</td></tr>
<tr><td><code>"mots exacts"</code></td><td>Recherche les mots comme une seule expression.</td></tr>
</table>
<p>Les termes sans opérateur sont combinés avec ET, et les opérateurs peuvent se combiner : <code>facture -brouillon app:firefox</code>.</p>
<h2>Étiquettes, favoris et actions groupées</h2>
<ul>
<li>Ajoutez et retirez des étiquettes, et filtrez la liste par étiquette.</li>
<li>Activez ou désactivez la marque de favori ★ et n’affichez que les favoris.</li>
<li>Sélectionnez plusieurs captures pour les mettre en favori, les étiqueter ou les supprimer ensemble.</li>
</ul>
<h2>Corbeille et conservation</h2>
<p>Les captures supprimées vont d’abord dans la corbeille, où elles peuvent être restaurées ou supprimées définitivement. La suppression définitive retire l’image, son texte OCR et ses entrées dans l’index de recherche, ses étiquettes, son fichier annexe et sa miniature, et ne peut pas être annulée.</p>
<p><code>trash_retention_days</code> supprime au démarrage les éléments expirés de la corbeille ; 0 désactive cette suppression.</p>`,
  'help.page.shortcuts': `<h1>Raccourcis</h1>
<table class="kv">
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span></td><td>Lance une capture de zone (modifiable).</td></tr>
<tr><td><span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">F</span></td><td>Met la fenêtre principale au premier plan et place le curseur dans la zone de recherche (par défaut ; modifiable).</td></tr>
<tr><td><span class="kbd">←</span> <span class="kbd">→</span> <span class="kbd">↑</span> <span class="kbd">↓</span></td><td>Se déplacer dans la liste.</td></tr>
<tr><td><span class="kbd">Entrée</span></td><td>Ouvre la visionneuse.</td></tr>
<tr><td><span class="kbd">Suppr</span></td><td>Place dans la corbeille.</td></tr>
<tr><td><span class="kbd">Échap</span></td><td>Annule la sélection de zone ou ferme la visionneuse.</td></tr>
<tr><td>Glisser</td><td>Sélectionne une zone, ou dessine des annotations dans l’éditeur.</td></tr>
</table>
<p class="dim">Les raccourcis de capture se changent dans la section Capture des paramètres. Les raccourcis globaux fonctionnent dans les sessions X11.</p>`,
  'help.page.start': `<h1>Prise en main / Utilisation</h1>
<p class="lead">velmora est une archive entièrement locale de vos captures d’écran : tout ce que vous capturez peut être retrouvé. Les images ne quittent jamais cet ordinateur, et la reconnaissance de texte (OCR) fonctionne entièrement hors ligne, si bien que vous pouvez rechercher le texte de chaque capture.</p>
<h2>1. Capturer</h2>
<ul>
<li><b>Zone</b> : appuyez sur <span class="kbd">Ctrl</span>+<span class="kbd">Shift</span>+<span class="kbd">2</span> ou sur le bouton <b>Capturer une zone</b>, puis faites glisser sur la zone voulue.</li>
<li><b>Plein écran</b> : tout l’écran principal.</li>
<li><b>Fenêtre</b> : la fenêtre au premier plan.</li>
<li><b>Différée</b> : une capture plein écran après un compte à rebours de 3 ou 5 secondes.</li>
<li><b>Import</b> : déposez des fichiers image ou des dossiers sur la fenêtre principale, ou importez l’image du presse-papiers.</li>
</ul>
<p>Chaque capture est enregistrée sur cet ordinateur et copiée aussitôt dans le presse-papiers.</p>
<h2>2. Retrouver</h2>
<p>La zone de recherche parcourt le texte OCR, le titre de la fenêtre, le nom de l’application et l’URL ; la visionneuse met en évidence les passages correspondants. Affinez la liste avec les puces d’application et la plage de dates, et utilisez les opérateurs <code>-exclude</code>, <code>app:NomApplication</code> et <code>"mots exacts"</code>.</p>
<h2>3. Visionneuse</h2>
<p>Cliquez sur une miniature pour l’ouvrir. Vous pouvez alors copier l’image, copier le texte OCR, afficher le fichier dans le gestionnaire de fichiers, relancer l’OCR, la modifier ou la placer dans la corbeille.</p>
<div class="tip"><b>OCR du japonais</b> : le texte est reconnu par Tesseract avec les données de langue installées sur cet ordinateur. Si le texte japonais n’est pas reconnu, vérifiez les langues OCR dans les paramètres et installez les données de langue japonaise (le paquet <code>tesseract-ocr-jpn</code> ; pour l’anglais, <code>tesseract-ocr-eng</code>), puis relancez l’OCR des captures en échec et en attente dans la section Import et maintenance des paramètres.</div>`,
  'help.title': 'Aide de velmora',
  // ---- /help

  // ---- settings
  'settings.appLock.clear': 'Désactiver le verrouillage',
  'settings.appLock.currentState': 'État actuel :',
  'settings.appLock.heading': 'Verrouillage de l’application',
  'settings.appLock.set': 'Définir le code PIN',
  'settings.backedUp': 'Sauvegarde créée : {path}',
  'settings.backedUpNotOpened': 'Sauvegarde créée : {path} ; le dossier n’a pas pu être ouvert : {error}',
  'settings.backup.export': 'Exporter',
  'settings.backup.heading': 'Sauvegarde',
  'settings.backup.insideLibrary': 'Choisissez une destination de sauvegarde hors de la bibliothèque.',
  'settings.backup.import': 'Importer',
  'settings.backup.library': 'Sauvegarder',
  'settings.backup.libraryHint':
    'Copie la base de données et toutes les images dans le dossier de votre choix. Une restauration remplace la bibliothèque actuelle et redémarre l’application.',
  'settings.backup.libraryLabel': 'Bibliothèque',
  'settings.backup.restore': 'Restaurer',
  'settings.backup.settingsHint':
    'Enregistre ces paramètres dans un fichier JSON ou les charge depuis un tel fichier. Le code PIN du verrouillage n’y figure pas.',
  'settings.backup.settingsLabel': 'Fichier de paramètres',
  'settings.capture.heading': 'Capture',
  'settings.data.folder': 'Dossier de données',
  'settings.data.folderHint':
    'Les images et la base de données se trouvent dans le dossier velmora de votre dossier Images, en général ~/Images/velmora (ou dans $VELMORA_DATA_DIR s’il est défini).',
  'settings.data.heading': 'Données',
  'settings.data.openFolder': 'Ouvrir le dossier',
  'settings.documentTitle': 'Paramètres de velmora',
  'settings.exported': 'Exporté : {path}',
  'settings.hotkey.hint':
    'Exemples : <code>CmdOrCtrl+Shift+2</code> / <code>Alt+S</code>. Une touche de modification et une touche ; F1–F24 et Impr fonctionnent aussi seules.',
  'settings.hotkey.label': 'Raccourci de capture de zone',
  'settings.import.done':
    'Terminé : {imported} ajoutés / {skipped} doublons / {failed} en échec ({total_files} au total)',
  'settings.import.enterPath': 'Saisissez le chemin d’un dossier',
  'settings.import.placeholder': '/home/vous/Images/Captures d’écran',
  'settings.import.progress': 'Import en cours : {done} / {total}',
  'settings.import.queued': { one: 'Import de {n} élément en cours', other: 'Import de {n} éléments en cours' },
  'settings.import.run': 'Importer',
  'settings.import.startFailed': 'Impossible de lancer l’import : {error}',
  'settings.imported': 'Paramètres importés',
  'settings.language.heading': 'Langue',
  'settings.language.hint':
    'Change aussitôt la langue de toutes les fenêtres ; « Enregistrer et appliquer » la conserve pour le prochain démarrage.',
  'settings.language.label': 'Langue d’affichage',
  'settings.lock.currentPin': 'Saisissez votre code PIN actuel',
  'settings.lock.disabled': 'Verrouillage de l’application désactivé',
  'settings.lock.pinSet': 'Code PIN défini',
  'settings.maintenance.description':
    'Importez un dossier d’images, suivez la reconnaissance de texte et réparez la bibliothèque.',
  'settings.maintenance.heading': 'Import et maintenance',
  'settings.ocr.hint':
    'Séparées par des virgules, la première langue étant préférée. Exemple : <code>ja-JP,en-US</code>',
  'settings.ocr.label': 'Langues de reconnaissance',
  'settings.privacy.excludedApps': 'Applications exclues (un nom d’application par ligne)',
  'settings.privacy.excludedAppsHint':
    'Rien n’est enregistré tant que l’une de ces applications est au premier plan. Les noms sont comparés sans tenir compte de la casse.',
  'settings.privacy.heading': 'Confidentialité',
  'settings.reindex.done': {
    one: '{n} élément reconstruit depuis le disque',
    other: '{n} éléments reconstruits depuis le disque',
  },
  'settings.reindex.failed': 'Impossible de reconstruire depuis le disque : {error}',
  'settings.reindex.run': 'Reconstruire depuis le disque',
  'settings.reocr.failed': 'Impossible de lancer l’OCR : {error}',
  'settings.reocr.queued': { one: 'OCR relancée pour {n} élément', other: 'OCR relancée pour {n} éléments' },
  'settings.reocr.run': 'Relancer l’OCR des éléments en échec et en attente',
  'settings.resident.autostart': 'Démarrer à l’ouverture de session',
  'settings.resident.autostartHint': 'Lance velmora en arrière-plan à l’ouverture de votre session.',
  'settings.resident.closeToTray': 'Rester dans la zone de notification après la fermeture',
  'settings.resident.closeToTrayHint':
    'À la fermeture, velmora continue de tourner dans la zone de notification. Utilisez Quitter dans son menu pour le fermer complètement.',
  'settings.resident.heading': 'Arrière-plan',
  'settings.restore.confirm': 'Remplacer la bibliothèque actuelle par cette sauvegarde ? L’application va redémarrer.',
  'settings.restore.confirmNamed':
    'Remplacer la bibliothèque actuelle par la sauvegarde de {path} ? L’application va redémarrer.',
  'settings.restore.insideLibrary': 'Choisissez une sauvegarde située hors de la bibliothèque pour la restauration.',
  'settings.restore.notABackup': 'Ce n’est pas un dossier de sauvegarde valide (db.sqlite et data/ sont nécessaires).',
  'settings.restore.restoring': 'Restauration de la bibliothèque depuis {path}… L’application redémarre ensuite.',
  'settings.save': 'Enregistrer et appliquer',
  'settings.hotkey.refusedUnparsable':
    'Non enregistré : « {hotkey} » n’est pas un raccourci. Les autres réglages ont été enregistrés.',
  'settings.hotkey.refusedUnavailable':
    'Non enregistré : « {hotkey} » n’a pas pu être réservé ; un autre programme l’utilise peut-être. Les autres réglages ont été enregistrés.',
  'settings.hotkey.inactive': '« {stored} » n’a pas pu être réservé au démarrage ; {active} est actif à la place.',
  'settings.hotkey.noneActive':
    '« {stored} » n’a pas pu être réservé au démarrage ; ce raccourci ne fonctionne pas pour l’instant.',
  'settings.ocr.missing':
    'Aucune donnée de reconnaissance n’est installée pour {langs} ; ces langues ne sont pas lues.',
  'settings.savedExcept': 'Enregistré, sauf ce qui est signalé plus haut.',
  'settings.import.failedTitle': 'Non importés :',
  'settings.saved': 'Enregistré',
  'settings.savedPurged': {
    one: 'Enregistré ({n} élément supprimé automatiquement)',
    other: 'Enregistré ({n} éléments supprimés automatiquement)',
  },
  'settings.searchHotkey.hint':
    'Ouvre la fenêtre principale et place le curseur dans la recherche. Exemple : <code>CommandOrControl+Shift+F</code>',
  'settings.searchHotkey.label': 'Raccourci de recherche',
  'settings.stats.done': 'Terminées',
  'settings.stats.failed': 'Impossible d’obtenir les statistiques : {error}',
  'settings.stats.failedLabel': 'En échec',
  'settings.stats.failureRate': 'Taux d’échec',
  'settings.stats.pending': 'En attente',
  'settings.stats.refresh': 'Actualiser les statistiques',
  'settings.stats.total': 'Total',
  'settings.status.checking': 'Vérification…',
  'settings.theme.dark': 'Sombre',
  'settings.theme.heading': 'Apparence',
  'settings.theme.hint': 'S’applique aussitôt à toutes les fenêtres.',
  'settings.theme.label': 'Thème',
  'settings.theme.light': 'Clair',
  'settings.title': 'Paramètres',
  'settings.trashRetention.hint':
    'Les captures restées dans la corbeille plus longtemps que ce délai sont supprimées définitivement au démarrage.',
  'settings.trashRetention.label': 'Vider automatiquement la corbeille après (jours) ; 0 désactive',
  'settings.update.check': 'Rechercher des mises à jour',
  'settings.update.checking': 'Vérification…',
  'settings.update.downloading': 'Téléchargement de la version {version}…',
  'settings.update.failed': 'Échec de la recherche de mises à jour : {error}',
  'settings.update.heading': 'Mise à jour',
  'settings.update.hint':
    'Une mise à jour n’est installée que si sa signature est valide ; l’application redémarre ensuite.',
  'settings.update.latest': 'Vous avez la dernière version',
  'settings.update.restarting': 'Mise à jour installée. Redémarrage…',
  'settings.update.version': 'Version',
  // ---- /settings

  // ---- overlay
  'overlay.keys': 'Les flèches déplacent, Maj+flèches redimensionnent, Entrée capture',
  'overlay.instructions': 'Faites glisser pour sélectionner une zone · Échap pour annuler',
  'overlay.windowName': 'velmora — Sélectionner une zone',
  // ---- /overlay

  // ---- common
  'common.clear': 'Effacer',
  'common.close': 'Fermer',
  'common.copy': 'Copier',
  'common.delete': 'Supprimer',
  'common.disabled': 'Désactivé',
  'common.enabled': 'Activé',
  'common.help': 'Aide',
  'common.loadFailed': 'Échec du chargement : {error}',
  'common.save': 'Enregistrer',
  'common.text': 'Texte',
  // ---- /common

  // ---- annotate
  'annotate.actionFailed': 'Échec de l’action {action} : {error}',
  'annotate.color': 'Couleur',
  'annotate.colorAria': 'Couleur de l’annotation',
  'annotate.confirmDiscard': 'Abandonner le dessin non enregistré et passer à la recherche ?',
  'annotate.copied': 'Copié dans le presse-papiers',
  'annotate.dialog': 'Éditeur d’annotations',
  'annotate.error.createPng': 'Impossible de créer le PNG',
  'annotate.error.loadImage': 'Impossible de charger l’image',
  'annotate.loadFailed': 'Échec du chargement : {error}',
  'annotate.loading': 'Chargement de l’image…',
  'annotate.promptText': 'Texte à ajouter',
  'annotate.tool.arrow': 'Flèche',
  'annotate.tool.mosaic': 'Mosaïque',
  'annotate.tool.rect': 'Rectangle',
  'annotate.tool.text': 'Texte',
  'annotate.undo': 'Annuler',
  'annotate.added': 'Ajouté : {shape}',
  'annotate.canvas': 'Image sur laquelle dessiner',
  'annotate.dropped': 'Forme abandonnée',
  'annotate.keyed.arrow': 'De {x0}, {y0} à {x1}, {y1}',
  'annotate.keyed.box': '{w} × {h} à {x}, {y}',
  'annotate.keyed.point': 'Texte à {x}, {y}',
  'annotate.keys':
    'Les flèches placent et déplacent une forme, Maj+flèches déplacent son extrémité, Entrée l’ajoute, Échap l’abandonne',
  'annotate.nothingToUndo': 'Rien à annuler',
  'annotate.removed': 'Retiré : {shape}',
  // ---- /annotate

  // ---- lock
  'lock.instructions': 'Saisissez votre code PIN pour déverrouiller.',
  'lock.title': 'velmora est verrouillé',
  'lock.unlock': 'Déverrouiller',
  'lock.wait': 'Trop de codes PIN incorrects. Réessayez dans {n} s.',
  'lock.wrongPin': 'Code PIN incorrect',
  // ---- /lock

  // ---- bulk
  'bulk.clear': 'Tout désélectionner',
  'bulk.confirmDelete': { one: 'Supprimer {n} élément ?', other: 'Supprimer {n} éléments ?' },
  'bulk.exportPdf': 'Exporter (PDF)',
  'bulk.exportPng': 'Exporter (PNG)',
  'bulk.exportText': 'Exporter (texte)',
  'bulk.favorite': 'Mettre en favori',
  'bulk.none': 'Sélection : 0',
  'bulk.select': 'Sélectionner',
  'bulk.selected': 'Sélection : {n}',
  'bulk.tag': 'Étiqueter',
  // ---- /bulk

  // ---- trash
  'trash.confirmEmpty': 'Vider la corbeille ? Cette action est irréversible.',
  'trash.confirmPurge': 'Supprimer définitivement cette image ? Cette action est irréversible.',
  'trash.empty': 'Vider la corbeille',
  'trash.purge': 'Supprimer définitivement',
  'trash.restore': 'Restaurer',
  'trash.title': 'Corbeille',
  'trash.withCount': 'Corbeille ({n})',
  // ---- /trash

  // ---- capture
  'capture.confirmDelete': 'Supprimer cette image ?',
  'capture.ocrFailed': 'Échec de l’OCR',
  'capture.ocrPending': 'OCR en attente',
  'capture.untitled': '(Sans titre)',
  // ---- /capture

  // ---- toast
  'toast.annotated': 'Image annotée enregistrée',
  'toast.captureCountdown': { one: 'Capture dans {n} seconde…', other: 'Capture dans {n} secondes…' },
  'toast.captureFailed': 'Échec de la capture : {error}',
  'toast.copied': 'Copié dans le presse-papiers',
  'toast.copyFailed': 'Échec de la copie : {error}',
  'toast.delayedCaptureFailed': 'Échec de la capture différée : {error}',
  'toast.deleteFailed': 'Échec de la suppression : {error}',
  'toast.deleted': 'Placé dans la corbeille',
  'toast.exportFailed': 'Échec de l’export : {error}',
  'toast.exportNoText': 'Échec de l’export : aucune de ces captures n’a encore de texte reconnu.',
  'toast.exportedNotOpened': 'Exporté dans {path} ; le dossier n’a pas pu être ouvert : {error}',
  'toast.captureExcluded': 'Non capturé : cette application est exclue dans les réglages.',
  'toast.importFailedFiles': 'Non importés : {files}',
  'toast.exported': 'Exporté : {path}',
  'toast.favoriteFailed': 'Impossible de modifier le favori : {error}',
  'toast.importFailed': 'Échec de l’import : {error}',
  'toast.imported': '{done} sur {total} importés',
  'toast.importing': { one: 'Import de {n} élément en cours', other: 'Import de {n} éléments en cours' },
  'toast.masked': 'Copie floutée enregistrée',
  'toast.ocrCopied': 'Texte OCR copié',
  'toast.purgeFailed': 'Échec de la suppression définitive : {error}',
  'toast.purged': 'Supprimé définitivement',
  'toast.purgedCount': { one: '{n} élément supprimé définitivement', other: '{n} éléments supprimés définitivement' },
  'toast.renameFailed': 'Échec du renommage : {error}',
  'toast.renamed': 'Renommé',
  'toast.reocrFailed': 'Échec de l’OCR : {error}',
  'toast.reocrStarted': 'OCR relancée',
  'toast.restored': 'Restauré',
  'toast.restoring': 'Restauration de la bibliothèque…',
  'toast.restoringCount': 'Restauration de la bibliothèque… {done}/{total}',
  'toast.rebuilding': 'Reconstruction de la bibliothèque à partir de ses fichiers…',
  'toast.rebuildingCount': 'Reconstruction de la bibliothèque à partir de ses fichiers… {done}/{total}',
  'toast.indexing': 'Préparation de la recherche…',
  'toast.indexingCount': 'Préparation de la recherche… {done}/{total}',
  'toast.revealFailed': 'Impossible d’afficher le fichier : {error}',
  'toast.searchFailed': 'Échec de la recherche : {error}',
  'toast.tagFailed': 'Impossible d’ajouter l’étiquette : {error}',
  'toast.tagsFailed': 'Impossible d’obtenir les étiquettes : {error}',
  'toast.updateAvailable': 'La version {version} est disponible (installez-la depuis Paramètres → Mise à jour)',
  // ---- /toast

  // ---- filters
  'grid.aria': 'Captures d’écran',
  'filters.all': 'Toutes',
  'filters.allTags': 'Étiquettes : toutes',
  'filters.aria': 'Filtres',
  'filters.favorites': '★ Favoris',
  // ---- /filters

  // ---- tags
  'tags.add': '＋ Étiquette',
  'tags.prompt': 'Saisissez un nom d’étiquette',
  'tags.removeAria': 'Retirer l’étiquette {name}',
  'tags.added': 'Étiquette « {name} » ajoutée',
  'tags.addedTo': 'Étiquette « {name} » ajoutée à {count}',
  'tags.addedToCount': { one: '{n} capture d’écran', other: '{n} captures d’écran' },
  'tags.removed': 'Étiquette « {name} » retirée',
  // ---- /tags

  // ---- favorite
  'favorite.add': 'Ajouter aux favoris',
  'favorite.remove': 'Retirer des favoris',
  // ---- /favorite

  // ---- viewer
  'viewer.copyText': 'Copier le texte',
  'viewer.edit': 'Modifier',
  'viewer.export': 'Exporter',
  'viewer.mask': 'Flouter les données',
  'viewer.ocrDone': 'Texte reconnu',
  'viewer.ocrNone': 'Aucun texte reconnu',
  'viewer.ocrText': 'Texte reconnu',
  'viewer.rename': 'Renommer',
  'viewer.renamePrompt': 'Nouveau titre (laisser vide pour le supprimer)',
  'viewer.reocr': 'Relancer l’OCR',
  'viewer.reveal': 'Afficher dans le dossier',
  // ---- /viewer

  // ---- titlebar
  'titlebar.closeQuit': 'Fermer (quitte velmora)',
  'titlebar.closeTitle': 'Fermer (réduire dans la zone de notification)',
  'titlebar.maximize': 'Agrandir',
  'titlebar.minimize': 'Réduire',
  'titlebar.theme': 'Changer de thème',
  // ---- /titlebar

  // ---- search
  'search.aria': 'Rechercher dans les captures',
  'search.found': {
    one: '{n} capture trouvée',
    other: '{n} captures trouvées',
  },
  'search.foundMore': 'Au moins {n} captures trouvées',
  'search.none': 'Aucune capture ne correspond',
  'search.placeholder': 'Chercher des captures…',
  'search.syntax': '-exclude  app:NomApplication  "mots exacts"',
  // ---- /search

  // ---- topbar
  'topbar.captureRegion': 'Capturer une zone',
  'topbar.clipboard': 'Presse-papiers',
  'topbar.clipboardTitle': 'Importer l’image du presse-papiers',
  'topbar.delay3': 'Dans 3 s',
  'topbar.delay3Title': 'Capturer l’écran entier dans 3 secondes',
  'topbar.delay5': '5 s',
  'topbar.delay5Title': 'Capturer l’écran entier dans 5 secondes',
  'topbar.fullscreen': 'Plein écran',
  'topbar.fullscreenTitle': 'Capturer l’écran entier',
  'topbar.window': 'Fenêtre',
  'topbar.windowTitle': 'Capturer la fenêtre au premier plan',
  // ---- /topbar

  // ---- ocr
  'ocr.openSettings': 'Comment l’installer',
  'ocr.warning':
    'Les données de langue japonaise de Tesseract pour l’OCR (tesseract-ocr-jpn) sont introuvables. La recherche dans les captures en japonais sera nettement moins précise.',
  // ---- /ocr

  // ---- date
  'date.aria': 'Plage de dates',
  'date.end': 'Date de fin',
  'date.empty': 'vide',
  'date.range': 'Date',
  'date.start': 'Date de début',
  // ---- /date

  // ---- sort
  'sort.aria': 'Ordre de tri',
  'sort.newest': 'Plus récentes d’abord',
  'sort.oldest': 'Plus anciennes d’abord',
  // ---- /sort

  // ---- empty
  'empty.message':
    'Rien pour l’instant. Utilisez <b>Capturer une zone</b> ou <code>Ctrl+Shift+2</code> pour faire une capture.',
  'empty.noResults': 'Aucune capture ne correspond à cette recherche ou à ce filtre.',
  'empty.trash': 'La corbeille est vide.',
  // ---- /empty

  // ---- onboarding
  'onboarding.capture': 'Appuyez sur <code id="onboarding-hotkey">Ctrl+Shift+2</code> pour capturer une zone.',
  'onboarding.ocr': 'Le texte de chaque capture est lu par OCR en arrière-plan.',
  'onboarding.search': 'La recherche retrouve une capture grâce au texte qui était à l’écran.',
  'onboarding.settings': 'Les raccourcis, les langues d’OCR et plus encore se trouvent dans les Paramètres.',
  'onboarding.start': 'Commencer',
  'onboarding.title': 'Bienvenue dans velmora',
  // ---- /onboarding
};
