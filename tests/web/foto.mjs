// The page's pictures for the README: node foto.mjs <soldelle.html> <folder>
// Photographs the page with its first set at the window's design size and
// at full HD.
import * as c from './comune.mjs';
import path from 'node:path';

const [file, cartella] = process.argv.slice(2);
const browser = await c.avvia();
try {
    // The design size is the page's default.
    for (const [nome, misura] of [['soldelle-web.png', {}],
        ['soldelle-web-1920x1080.png', { larghezza: 1920, altezza: 1080 }]]) {
        const page = await c.apri(browser, file, misura);
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: path.join(cartella, nome) });
        c.controlla(page);
        await page.close();
    }
} finally {
    await browser.close();
}
