// Alias of the shared page chunk's module (index.js), for page scripts that
// name it so; new code imports '../shared/index.js'.
export * from './index.js';
