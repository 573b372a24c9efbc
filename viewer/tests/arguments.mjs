// The scripts' command lines: `--name value` options, any other argument
// kept in order in `rest`. Throws on an option without a value and on a
// required option that is missing.
export function ParseArguments(argv, required = []) {
  const options = { rest: [] };
  for (let i = 0; i < argv.length; ++i) {
    if (!argv[i].startsWith("--")) options.rest.push(argv[i]);
    else if (i + 1 < argv.length) options[argv[i].slice(2)] = argv[++i];
    else throw new Error(`no value for ${argv[i]}`);
  }
  for (const name of required) {
    if (!options[name]) throw new Error(`missing --${name}`);
  }
  return options;
}
