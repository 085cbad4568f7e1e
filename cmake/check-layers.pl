#!/usr/bin/perl
# Includes never run upward. Each folder of a module may include its own headers and those of
# the folders it stands on; the formats have no database, and the model shows no widget.
use strict;
use warnings;
use File::Find;

my $root = shift @ARGV;
my %below = (
    'TessaryCore/Base'     => [],
    'TessaryCore/Platform' => ['Base'],
    'TessaryCore/JSON'     => ['Base', 'Platform'],
    'TessaryCore/Workbook' => ['Base', 'Platform', 'Text'],
    'TessaryCore/Text'     => ['Base', 'Platform'],
    'TessaryCore/Engine'   => ['Base', 'Platform', 'JSON', 'Workbook', 'Text'],
);
my @formats = qw(Base Platform JSON Workbook Text);
# Every folder of the application stands on the core and the wire.
my @core = (@formats, 'Engine', 'TessaryWire');
# The application's folders, each on one layer: a folder includes its own headers and those of
# the layers under it, never a folder of its own layer unless named in %beside. A folder not
# named here has no place yet, and fails: each new folder declares its layer.
my %layer = (
    Model => 0,
    # The services: no widget, but the network, D-Bus and XML are theirs.
    Shell => 1, Updates => 1,
    Look  => 2,
    # The role glyphs, drawn by the areas' headings, wells and buttons.
    Views => 3, Icons => 3,
    # The areas of the window.
    (map { $_ => 4 } qw(Grid SQLEditor Structure Tools Charts Workspace Palette Settings Agents
                        Welcome Diagnostics)),
    # The review form and its client, shown by the settings window.
    Review => 4,
    # The welcome window.
    Onboarding => 4,
    # Automation mode, which drives the areas and pictures their windows.
    Automation => 5,
    Window => 6,
);
# The settings window's About page opens the review form and copies the report.
my %beside = (Settings => ['Review', 'Diagnostics']);
# The layers that show no widget.
my $widgetless = 1;
# The wire and the bridge use no Qt; the wire includes nothing of ours but itself.
my %plain = ('TessaryWire' => ['TessaryWire'], 'tessary-mcp' => ['TessaryWire']);
# Qt's widget headers; the string and byte views are no widgets.
my $widget = qr/QtWidgets|QtCharts|QWidget|QApplication|QMainWindow|QDialog|QMessageBox
               |QFileDialog|Q(?!\w*(?:String|ByteArray)View\b)\w*View|QLabel|QPushButton|QMenu\w*
               |QAction|QStyle\w*|QLineEdit|QPlainTextEdit|QTextEdit|QToolBar|QToolButton
               |QSplitter|QScrollArea|QLayout|Q\w+Layout/x;
my $bad = 0;

sub complain { print "$_[0]:$_[1]: $_[2]\n"; $bad = 1; }

if (opendir(my $dir, "$root/Tessary")) {
    for my $folder (sort grep { !/^\./ && -d "$root/Tessary/$_" } readdir $dir) {
        complain("Tessary/$folder", 0, "$folder has no layer: declare it in check-layers.pl")
            unless exists $layer{$folder};
    }
    closedir $dir;
}

sub application {
    my ($rel, $n, $folder, $line) = @_;
    return unless exists $layer{$folder};
    if ($line =~ /^\s*#\s*include\s+"([^"\/]+)\//) {
        my $to = $1;
        return if $to eq $folder || grep { $_ eq $to } @core, @{$beside{$folder} // []};
        if (!exists $layer{$to}) {
            complain($rel, $n, "$folder may not include $to");
        } elsif ($layer{$to} > $layer{$folder}) {
            complain($rel, $n, "$folder may not include $to, a layer above it");
        } elsif ($layer{$to} == $layer{$folder}) {
            complain($rel, $n, "$folder may not include $to, beside it on its layer");
        }
    }
    if ($layer{$folder} <= $widgetless && $line =~ /^\s*#\s*include\s+<($widget)>/) {
        complain($rel, $n, "$folder shows no widget ($1)");
    }
}

find(sub {
    return unless /\.(cpp|h)$/;
    my $path = $File::Find::name;
    (my $rel = $path) =~ s{^\Q$root\E/}{};
    my ($top) = $rel =~ m{^([^/]+)/};
    if (defined $top && exists $plain{$top}) {
        open(my $fh, '<', $_) or return;
        my $n = 0;
        while (my $line = <$fh>) {
            $n++;
            if ($line =~ /^\s*#\s*include\s+"([^"\/]+)\//) {
                my $to = $1;
                complain($rel, $n, "$top may not include $to") unless grep { $_ eq $to } @{$plain{$top}};
            }
            complain($rel, $n, "$top uses no Qt") if $line =~ /^\s*#\s*include\s+<Q/;
        }
        close $fh;
        return;
    }
    my ($module, $folder) = $rel =~ m{^([^/]+)/([^/]+)/};
    return unless defined $folder;
    open(my $fh, '<', $_) or return;
    my $n = 0;
    while (my $line = <$fh>) {
        $n++;
        if ($module eq 'TessaryCore') {
            my $key = "$module/$folder";
            next unless exists $below{$key};
            if ($line =~ /^\s*#\s*include\s+"([^"\/]+)\//) {
                my $to = $1;
                next if $to eq $folder || grep { $_ eq $to } @{$below{$key}};
                complain($rel, $n, "$folder may not include $to");
            }
            if (grep({ $_ eq $folder } @formats) && $line =~ /^\s*#\s*include\s+[<"](duckdb|QCoro)/) {
                complain($rel, $n, "the formats use no database and no QCoro");
            }
        } elsif ($module eq 'Tessary') {
            application($rel, $n, $folder, $line);
        }
    }
    close $fh;
}, grep { -d } map { "$root/$_" } ('TessaryCore', 'Tessary', sort keys %plain));
exit $bad;
