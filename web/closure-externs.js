/**
 * @fileoverview Property names the page, its tests and the game's inline scripts share with the
 * glue script. The link's optimiser renames every property it is not told about, on whatever
 * object; a name listed here keeps its name everywhere.
 * @externs
 */

/** The page's hooks the game calls (on Module), and the safe area it measures (on window). */
var WrPage = {};
WrPage.wrOnMenu;
WrPage.wrSyncPrefs;
WrPage.wrBeforePrefsWrite;
WrPage.wrSafeArea;

/** The audio context of SDL's audio driver (Module.SDL2), which the tests read. */
WrPage.audioContext;

/** The open databases of the IndexedDB file system, cleared when one was closed under the page. */
WrPage.dbs;

/** The file system calls the page and the tests make on Module.FS. */
WrPage.mkdir;
WrPage.mount;
WrPage.syncfs;
WrPage.readFile;
WrPage.writeFile;
