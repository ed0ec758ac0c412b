# Sourced by the scripts that run Torvane in a sandbox: make_sandbox <sample medium> makes $sandbox (removed
# on exit) with its own system root holding the helper's launch file, and a writable copy of the medium
# under $sandbox/medium.
make_sandbox() {
    sandbox=$(mktemp -d)
    trap 'rm -rf "$sandbox"' EXIT
    mkdir -p "$sandbox/root/Library/LaunchDaemons" "$sandbox/root/Library/PrivilegedHelperTools" "$sandbox/medium"
    cat > "$sandbox/root/Library/LaunchDaemons/com.norvo.Torvane.helper.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Program</key><string>/Library/PrivilegedHelperTools/com.norvo.Torvane.helper</string></dict></plist>
PLIST
    : > "$sandbox/root/Library/PrivilegedHelperTools/com.norvo.Torvane.helper"
    cp -R "$1/_cdres" "$1/_model" "$1/Manual" "$sandbox/medium/"
    chmod -R u+w "$sandbox/medium"
}
