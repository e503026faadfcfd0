# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Keeps one headless LibreOffice running and converts documents through its UNO interface.

Started by Tallywise with one argument, a JSON object: soffice (the program), profile (a
private profile folder), pipe (a unique name for the local UNO pipe), tmp (LibreOffice's
temporary folder), log (where LibreOffice's own output goes) and startTimeout (seconds).

Requests and answers are JSON lines on standard input and output:
  {"source": path, "target": path, "filter": export filter name, "properties": {optional
  export properties}}  ->  {"ok": true} or
  {"ok": false, "error": text, "lost": true when LibreOffice is gone}
  {"quit": true} (or the end of standard input) ends LibreOffice and this script.
The first line written is {"ready": true, "pid": n} or {"ready": false, "error": text}.
Documents are loaded without a window or view, read-only, with macros and link updates off.
"""

import json
import os
import subprocess
import sys
import time

RESTART_EXIT_CODE = 81  # LibreOffice asks to be started again after setting up a new profile


def reply(**fields):
    sys.stdout.write(json.dumps(fields) + "\n")
    sys.stdout.flush()


def main():
    config = json.loads(sys.argv[1])
    try:
        import uno
        from com.sun.star.beans import PropertyValue
    except ImportError as e:
        reply(ready=False, error="The Python UNO bridge of LibreOffice (python3-uno) is missing: %s" % e)
        return 3

    def props(**values):
        result = []
        for name, value in values.items():
            p = PropertyValue()
            p.Name = name
            p.Value = value
            result.append(p)
        return tuple(result)

    profile_url = uno.systemPathToFileUrl(config["profile"])
    command = [config["soffice"], "-env:UserInstallation=" + profile_url,
               "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
               "--nolockcheck", "--nofirststartwizard",
               "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % config["pipe"]]
    env = dict(os.environ)
    env["TMPDIR"] = config["tmp"]
    env["SAL_USE_VCLPLUGIN"] = "svp"
    log = open(config["log"], "ab")

    def spawn():
        return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env)

    try:
        office = spawn()
    except OSError as e:
        reply(ready=False, error="LibreOffice could not be started: %s" % e)
        return 2
    office_handles = {}
    try:
        return serve(uno, props, config, spawn, office, office_handles)
    except BrokenPipeError:
        return 1  # Tallywise has gone: LibreOffice goes too
    finally:
        office = office_handles.get("office", office)
        desktop = office_handles.get("desktop")
        if desktop is not None and office.poll() is None:
            try:
                desktop.terminate()
            except Exception:
                pass
        try:
            office.wait(timeout=10)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()


def serve(uno, props, config, spawn, office, handles):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + float(config.get("startTimeout", 60))
    context = None
    while context is None:
        handles["office"] = office
        code = office.poll()
        if code == RESTART_EXIT_CODE:
            office = spawn()
            continue
        if code is not None:
            reply(ready=False, error="LibreOffice ended while starting (exit code %d)" % code)
            return 2
        try:
            context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % config["pipe"])
            smgr = context.ServiceManager
            handles["desktop"] = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", context)
            detection = smgr.createInstanceWithContext("com.sun.star.document.TypeDetection", context)
            filters = smgr.createInstanceWithContext("com.sun.star.document.FilterFactory", context)
        except Exception:
            context = None
            if time.monotonic() > deadline:
                reply(ready=False, error="LibreOffice did not answer within %s seconds" % config.get("startTimeout"))
                office.kill()
                return 2
            time.sleep(0.05)
    reply(ready=True, pid=office.pid)

    def convert(source, target, export_filter, properties):
        url = uno.systemPathToFileUrl(source)
        # Deep type detection looks at the content, not only at the name.
        type_name, descriptor = detection.queryTypeByDescriptor(props(URL=url), True)
        if not type_name:
            raise ValueError("LibreOffice does not know this file format")
        import_filter = dict((p.Name, p.Value) for p in descriptor).get("FilterName")
        if not import_filter:
            import_filter = dict((p.Name, p.Value) for p in detection.getByName(type_name)).get("PreferredFilter")
        if not import_filter:
            raise ValueError("LibreOffice has no import filter for this file (%s)" % type_name)
        service = dict((p.Name, p.Value) for p in filters.getByName(import_filter)).get("DocumentService")
        if not service:
            raise ValueError("LibreOffice cannot open this file as a document (%s)" % import_filter)
        # A document without a view: nothing is laid out or shown.
        model = smgr.createInstanceWithContext(service, context)
        try:
            model.load(props(URL=url, FilterName=import_filter, ReadOnly=True, Hidden=True,
                             MacroExecutionMode=0, UpdateDocMode=0))
            model.storeToURL(uno.systemPathToFileUrl(target),
                             props(FilterName=export_filter, Overwrite=True, **properties))
        finally:
            try:
                model.close(True)
            except Exception:
                try:
                    model.dispose()
                except Exception:
                    pass

    for line in sys.stdin:
        try:
            request = json.loads(line)
        except ValueError:
            reply(ok=False, error="bad request")
            continue
        if request.get("quit"):
            return 0
        try:
            convert(request["source"], request["target"], request["filter"], request.get("properties") or {})
            reply(ok=True)
        except Exception as e:
            lost = office.poll() is not None or "disposed" in str(e).lower()
            message = getattr(e, "Message", None) or str(e) or type(e).__name__
            reply(ok=False, error=message.strip(), lost=lost)
            if lost:
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
