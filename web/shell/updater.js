// The updater module: the shell's self-update. check() asks the configured
// endpoint; the shell offers only a newer version than the running one and
// installs a package only when its signature verifies.
import { invoke, Channel, Resource } from '../shared/index.js';

export class Update extends Resource {
  constructor(metadata) {
    super(metadata.rid);
    this.available = true;
    this.currentVersion = metadata.currentVersion;
    this.version = metadata.version;
    this.date = metadata.date ?? null;
    this.body = metadata.body ?? null;
    this.rawJson = metadata.rawJson ?? null;
  }

  // Downloads and installs the update. `onEvent` receives the progress
  // messages in order: {event: "Started", data: {contentLength}},
  // {event: "Progress", data: {chunkLength}}, ..., {event: "Finished"}.
  // Resolves with null once installed; rejects with the error text.
  async downloadAndInstall(onEvent) {
    const channel = new Channel(onEvent);
    return invoke('plugin:updater|download_and_install', { onEvent: channel, rid: this.rid });
  }
}

// Resolves with null when no newer version is offered, else an Update.
export async function check() {
  const metadata = await invoke('plugin:updater|check', {});
  return metadata ? new Update(metadata) : null;
}
