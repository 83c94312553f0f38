// Front-end build of the four pages. The output folder is given by the build
// (`vite build --outDir <build dir>/web-dist`, or VELMORA_WEB_OUT_DIR), so
// every build directory packs its own pages into its asset table.
//
// The output is shaped for the embedded asset table and its content security
// policy: every script is a file under /assets/ with a content hash in its
// name (no inline script, so `script-src 'self'` plus the file hashes holds),
// and the modules fall into fixed chunks: each page's entry, the shared page
// chunk "i18n" (shell interface, command wrapper, theme, translation runtime
// and the English table), one chunk per other language's table (named after
// its code, fetched by dynamic import from the same origin, which 'self'
// covers), the window module "window" and the updater module "index".
import { resolve } from 'node:path';
import { defineConfig } from 'vite';

const root = resolve(import.meta.dirname, 'web');
export default defineConfig({
  root,
  base: '/',
  publicDir: false,
  logLevel: 'warn',
  build: {
    outDir: process.env.VELMORA_WEB_OUT_DIR || resolve(import.meta.dirname, 'dist'),
    emptyOutDir: true,
    assetsDir: 'assets',
    // Nothing may be inlined as a data: URL or an inline script.
    assetsInlineLimit: 0,
    // No <link rel="modulepreload">: WebKitGTK does not hand a preloaded
    // module to the module loader that imports it, so every preloaded chunk
    // was read, decompressed and parsed twice at every page load ("preloaded
    // ... but not used within a few seconds"). The entry's own imports find
    // the chunks on the pages' local scheme within a few milliseconds.
    modulePreload: false,
    target: 'es2022',
    minify: true,
    sourcemap: false,
    reportCompressedSize: false,
    rolldownOptions: {
      input: {
        main: resolve(root, 'index.html'),
        overlay: resolve(root, 'overlay.html'),
        settings: resolve(root, 'settings.html'),
        help: resolve(root, 'help.html'),
        // The shared page chunk and the two shell modules are entries of
        // their own, so they keep every export under its own name (a page
        // uses only some of them; the others stay for the next page and for
        // the tests that load the modules directly).
        i18n: resolve(root, 'shared', 'index.js'),
        window: resolve(root, 'shell', 'window.js'),
        index: resolve(root, 'shell', 'updater.js'),
      },
      preserveEntrySignatures: 'allow-extension',
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
        minifyInternalExports: false,
      },
    },
  },
});
