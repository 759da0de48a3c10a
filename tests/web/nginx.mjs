// Debian's nginx serving a folder as a school's server does out of the box:
// the distribution's file types and nothing added, so Last-Modified from
// the files' dates and no Cache-Control. On 127.0.0.1 and a free port, run
// as whoever runs the test, with its configuration, logs, pid and temporary
// files in a folder of the caller's; started and stopped here, what it
// serves left to the caller.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { falla, portaLibera } from './comune.mjs';

const eseguibile = process.env.SOLDELLE_NGINX || '/usr/sbin/nginx';

// radice: the folder served at /; lavoro: nginx's own, made by the caller.
export async function avviaNginx(radice, lavoro) {
    const porta = await portaLibera();
    const conf = path.join(lavoro, 'nginx.conf');
    const tmp = path.join(lavoro, 'tmp');
    const accessi = path.join(lavoro, 'accessi.log');
    fs.mkdirSync(tmp);
    // One process, never the master and workers that switch to another
    // user when started by root; the paths nginx would take in /var/lib are
    // its own folder's.
    fs.writeFileSync(conf, `daemon off;
master_process off;
pid ${path.join(lavoro, 'nginx.pid')};
error_log stderr;
events {
    worker_connections 64;
}
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log ${accessi};
    client_body_temp_path ${tmp}/body;
    proxy_temp_path ${tmp}/proxy;
    fastcgi_temp_path ${tmp}/fastcgi;
    uwsgi_temp_path ${tmp}/uwsgi;
    scgi_temp_path ${tmp}/scgi;
    server {
        listen 127.0.0.1:${porta};
        root ${radice};
    }
}
`);
    const processo = spawn(eseguibile, ['-p', lavoro + '/', '-c', conf, '-e', 'stderr'],
        { stdio: ['ignore', 'ignore', 'pipe'] });
    let detto = '';
    let finito = null;
    processo.stderr.on('data', d => (detto += d));
    const fine = new Promise(fatto => {
        processo.on('exit', (codice, segnale) => fatto((finito = `ended with ${codice ?? segnale}`)));
        processo.on('error', e => fatto((finito = e.message)));
    });
    const indirizzo = `http://127.0.0.1:${porta}/`;
    const scadenza = Date.now() + 10000;
    for (;;) {
        if (finito)
            falla(`nginx ${finito}: ${detto}`);
        try {
            await fetch(indirizzo, { method: 'HEAD' });
            break;
        } catch {
            if (Date.now() > scadenza)
                falla(`nginx did not answer at ${indirizzo} in 10 s: ${detto}`);
            await new Promise(r => setTimeout(r, 25));
        }
    }
    return {
        indirizzo,
        // The school's network down: nothing answers at the address.
        async ferma() {
            if (!finito)
                processo.kill('SIGTERM');
            await fine;
        },
        // What it was asked, a line a request, for a failure's message.
        accessi: () => fs.readFileSync(accessi, 'utf8'),
    };
}
