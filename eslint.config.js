// The JavaScript checks: the pages (web/), the browser and WebKit tests and
// the page benchmarks. Only rules that catch faults (an undefined or unused
// name, an unreachable branch, a duplicate key); layout is Prettier's.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build/', 'build-*/', 'dist/', 'node_modules/'] },
  js.configs.recommended,
  {
    files: ['web/**/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.browser },
  },
  {
    // Run before any module, as a classic script.
    files: ['web/shell/page-script.js', 'tests/e2e/shim.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
  {
    // Node programs that also hand functions to the page they drive, which
    // run there with the page's globals.
    files: ['tests/e2e/**/*.mjs', 'tests/webkit/**/*.mjs', 'bench/*.mjs', 'eslint.config.js', 'vite.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
  {
    rules: {
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none', ignoreRestSiblings: true }],
      // A failure that is to be passed over is written as an empty catch.
      'no-empty': ['error', { allowEmptyCatch: true }],
      // The translation tables hold the no-break and narrow spaces their
      // languages set before punctuation, in template texts too.
      'no-irregular-whitespace': ['error', { skipStrings: true, skipTemplates: true }],
      // A starting value that every branch then replaces is written on purpose,
      // so a reader sees the variable's default where it is declared.
      'no-useless-assignment': 'off',
    },
  },
];
