// A worker made from a bundled script held in the page (a page opened from
// a file may start no script from beside it), through a Trusted Types
// policy of the given name that lets through only that script's Blob URL.
interface ScriptUrlPolicy {
  createScriptURL(url: string): unknown;
}
interface PolicyFactory {
  createPolicy(name: string, rules: { createScriptURL(url: string): string }): ScriptUrlPolicy;
}

export function workerScriptUrl(name: string, script: string): () => string {
  let url: string | null = null;
  let policy: ScriptUrlPolicy | null = null;
  return () => {
    url ??= URL.createObjectURL(new Blob([script], { type: "text/javascript" }));
    const factory = (globalThis as unknown as { trustedTypes?: PolicyFactory }).trustedTypes;
    policy ??=
      factory?.createPolicy(name, {
        createScriptURL(asked) {
          if (asked !== url) throw new TypeError(`not the ${name} script`);
          return asked;
        },
      }) ?? null;
    return (policy ? policy.createScriptURL(url) : url) as string;
  };
}
