// A local update server for page tests that run the real updater (through
// the page host): a certificate authority and a server certificate for
// 127.0.0.1 made with openssl, a Minisign key pair made with the minisign
// tool, a signed package and an HTTPS server that offers it. Everything lives
// in a temporary folder removed by close().
//
//   const server = await startUpdateServer({ version: '0.4.0' });
//   // page host: --update-endpoint server.endpoint --update-pubkey server.pubkey
//   //            --update-ca server.caFile --update-program server.programPath
//   ...
//   server.programReplaced()  // true once the package was installed over the copy
//   await server.close();
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, chmodSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const OLD_PROGRAM = '#!/bin/sh\necho velmora 0.3.0\n';

function run(cmd, args, cwd) {
  execFileSync(cmd, args, { cwd, stdio: ['ignore', 'pipe', 'pipe'] });
}

function makePki(dir) {
  run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-days', '2', '-subj', '/CN=velmora-test-ca', '-keyout', 'ca.key', '-out', 'ca.pem'], dir);
  writeFileSync(join(dir, 'server.ext'),
    'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n');
  run('openssl', ['req', '-new', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-subj', '/CN=127.0.0.1', '-keyout', 'server.key', '-out', 'server.csr'], dir);
  run('openssl', ['x509', '-req', '-days', '2', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key',
    '-CAcreateserial', '-extfile', 'server.ext', '-out', 'server.pem'], dir);
  run('minisign', ['-G', '-W', '-p', 'update.pub', '-s', 'update.key'], dir);
}

/**
 * Starts the server. Options:
 * - version: the offered version (default "0.4.0"; "0.3.0" or lower offers nothing)
 * - badSignature: sign another file than the one served (the install must fail)
 * - missingPackage: answer 404 for the package
 * - comment: the signature's trusted comment (default: the release's own,
 *   "velmora VERSION linux-x86_64")
 * Returns {endpoint, pubkey, caFile, programPath, packageBytes, requests, programReplaced(), close()}.
 */
export async function startUpdateServer(options = {}) {
  const version = options.version ?? '0.4.0';
  const dir = mkdtempSync(join(tmpdir(), 'velmora-update-server-'));
  makePki(dir);
  const pkg = Buffer.from('#!/bin/sh\necho velmora ' + version + '\n' + '#'.repeat(200000) + '\n');
  writeFileSync(join(dir, 'package'), pkg);
  const signed = options.badSignature ? 'other' : 'package';
  if (options.badSignature) writeFileSync(join(dir, 'other'), Buffer.concat([pkg, Buffer.from('x')]));
  const comment = options.comment ?? `velmora ${version} linux-x86_64`;
  run('minisign', ['-S', '-s', 'update.key', '-m', signed, '-t', comment, '-x', 'package.minisig'], dir);
  const signature = readFileSync(join(dir, 'package.minisig')).toString('base64');
  const pubkey = readFileSync(join(dir, 'update.pub')).toString('base64');

  const programDir = join(dir, 'program');
  execFileSync('mkdir', ['-p', programDir]);
  const programPath = join(programDir, 'velmora');
  writeFileSync(programPath, OLD_PROGRAM);
  chmodSync(programPath, 0o755);

  const requests = [];
  let port = 0;
  const server = createServer({ key: readFileSync(join(dir, 'server.key')), cert: readFileSync(join(dir, 'server.pem')) },
    (req, res) => {
      requests.push(req.url);
      if (req.url === '/updates/latest.json') {
        const manifest = {
          version,
          notes: 'Test release',
          pub_date: '2026-12-01T09:00:00Z',
          platforms: { 'linux-x86_64': { url: `https://127.0.0.1:${port}/download/velmora`, signature } },
        };
        res.writeHead(200, { 'content-type': 'application/json' });
        res.end(JSON.stringify(manifest));
      } else if (req.url === '/download/velmora' && !options.missingPackage) {
        res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': pkg.length });
        res.end(pkg);
      } else {
        res.writeHead(404);
        res.end('not found');
      }
    });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  port = server.address().port;

  return {
    endpoint: `https://127.0.0.1:${port}/updates/latest.json`,
    pubkey,
    caFile: join(dir, 'ca.pem'),
    programPath,
    packageBytes: pkg.length,
    requests,
    programReplaced: () => readFileSync(programPath).equals(pkg),
    programUnchanged: () => readFileSync(programPath, 'utf8') === OLD_PROGRAM,
    close: async () => {
      await new Promise((resolve) => server.close(resolve));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
